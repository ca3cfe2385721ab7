#pragma once

#include "platform/files/Layout.h"
#include "platform/files/RecordBase.h"

#include <vector>

namespace data {

// Carries a record of one layout into another field by field, by name: fields the
// older layout lacks stay blank or zero, fields the newer one lacks are dropped, and
// memos go whole to the memo of the same name.
class RecordTranslation
{
public:
    RecordTranslation(const files::Layout &from, const files::Layout &to);

    void apply(const files::RecordBase &from, files::RecordBase &to) const;

private:
    struct FieldPair
    {
        int from;
        int to;
    };
    const files::Layout &m_from;
    const files::Layout &m_to;
    std::vector<FieldPair> m_fields;
    std::vector<FieldPair> m_memos;
};

} // namespace data
