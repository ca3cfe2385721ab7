/*
 * Copies records between two layouts in two stages. The constructor pairs fields and memos by name
 * once, and apply() then runs those pairs for each record without further lookups. The layouts are
 * held by reference, so both must outlive the translation.
 */
#include "RecordTranslation.h"

#include <cstring>
#include <stdexcept>

namespace data {

namespace {

// Groups and fields laid over another share bytes with other fields; copying them too would write
// the same bytes twice.
bool isValueField(const files::FieldInfo &f)
{
    return f.type != files::FieldType::Group && f.over < 0;
}

// apply() copies raw bytes, so equal size is not enough: the digits 12345 read as 123.45 with 2
// places but as 1.2345 with 4.
bool sameShape(const files::FieldInfo &a, const files::FieldInfo &b)
{
    return a.type == b.type && a.size == b.size && a.dim == b.dim && a.places == b.places;
}

} // namespace

RecordTranslation::RecordTranslation(const files::Layout &from, const files::Layout &to)
    : m_from(from), m_to(to)
{
    for (size_t i = 0; i < from.fields.size(); ++i) {
        if (!isValueField(from.fields[i]))
            continue;
        const int j = to.fieldIndex(from.fields[i].name);
        if (j < 0 || !isValueField(to.fields[j]))
            continue;
        // Layouts of one file differ only by fields added or dropped.
        if (!sameShape(from.fields[i], to.fields[j]))
            throw std::logic_error("record translation: field " +
                                   from.fields[i].name.toStdString() + " changed its type");
        m_fields.push_back({int(i), j});
    }
    for (size_t i = 0; i < from.memos.size(); ++i) {
        const int j = to.memoIndex(from.memos[i].name);
        if (j >= 0)
            m_memos.push_back({int(i), j});
    }
}

void RecordTranslation::apply(const files::RecordBase &from, files::RecordBase &to) const
{
    // A reused target would otherwise keep the previous record's values in fields that have no
    // pair.
    to.clear();
    for (const auto &pair : m_fields) {
        const auto &f = m_from.fields[pair.from];
        // The size is that of one element: 4 bytes with a dim of 3 copies 12.
        std::memcpy(to.data() + m_to.fields[pair.to].offset, from.data() + f.offset,
                    size_t(f.size) * f.dim);
    }
    for (const auto &pair : m_memos)
        to.setMemo(pair.to, from.memo(pair.from));
}

} // namespace data
