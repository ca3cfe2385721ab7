#pragma once

#include "data/integrity/Relation.h"

#include <vector>

namespace files {
class DataFile;
}

namespace data {

// The parent-to-child relations of the data files, and for each parent the order in
// which its relations are handled and the files its transaction covers. Every
// relation cascades, on delete and on a change of the link fields.
class RelationTable
{
public:
    static const RelationTable &instance();

    const std::vector<Relation> &relations() const { return m_relations; }
    const Relation *find(const files::DataFile &parent, const files::DataFile &child) const;

    bool isParent(const files::DataFile &file) const;
    // The parent's relations in the order they are handled.
    std::vector<const Relation *> relationsOf(const files::DataFile &parent) const;
    // The files that a cascade from this parent writes, besides the parent itself.
    std::vector<files::DataFile *> transactionFiles(const files::DataFile &parent) const;
    // The union of the parent's fields that children link to, in table order.
    std::vector<int> linkKey(const files::DataFile &parent) const;
    // The parents whose link keys are kept (every parent of a relation).
    std::vector<files::DataFile *> parents() const;

private:
    RelationTable();

    struct Transaction
    {
        files::DataFile *parent;
        std::vector<files::DataFile *> files;
    };

    std::vector<Relation> m_relations;
    std::vector<Transaction> m_transactions;
};

} // namespace data
