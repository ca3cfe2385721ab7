#pragma once

#include "data/integrity/KeyRef.h"

#include <QString>
#include <vector>

namespace files {
class DataFile;
}

namespace data {

// One row of the relation table: the child records of a parent are those whose link
// fields hold the parent's values; they are found through the child key, whose
// leading components are the link fields.
struct Relation
{
    struct Link
    {
        const char *child;  // "MOVV:CODIGOFILIAL"
        const char *parent; // "VEN:CODIGOFILIAL"
    };

    Relation(files::DataFile *parent, files::DataFile *child, KeyRef childKey,
             std::vector<Link> links, QString narrowingRefusal = {});

    files::DataFile *parent;
    files::DataFile *child;
    KeyRef childKey;
    std::vector<Link> links;
    // Shown when a new parent value does not fit the child's narrower field and the
    // parent has children; empty when every value fits.
    QString narrowingRefusal;

    // The link fields as field indexes, in the order of `links` (set by the table).
    std::vector<int> childFields;
    std::vector<int> parentFields;

    QString name() const; // "VENDAS_MOVVENDA"
};

} // namespace data
