#pragma once

#include "data/integrity/LinkValue.h"

#include <QtGlobal>
#include <vector>

namespace data {

struct Relation;

// Finds the records of a relation's child file whose link fields hold given values,
// by reading the child key forward from those values. The positions are gathered
// before anything is written, so a cascade that moves children within the key it
// reads reaches each of them exactly once.
class ChildScan
{
public:
    // `values` in the order of the relation's links. False on a read error (the
    // error state says which); a value the child field cannot hold matches nothing.
    static bool positions(const Relation &relation, const std::vector<LinkValue> &values,
                          std::vector<qint64> &out);
    // The parent's current values of the relation's link fields, from its buffer.
    static std::vector<LinkValue> parentValues(const Relation &relation);
};

} // namespace data
