/*
 * Resolves "PREFIX:FIELD" names to Bindings that read one field of a record through a shared
 * reader function.
 */
#include "platform/files/expr/BoundRecord.h"

namespace files::expr {

BoundRecord::BoundRecord(QString prefix, std::vector<Field> fields,
                         std::function<Value(int field)> read)
    : m_prefix(prefix.toUpper()), m_fields(std::move(fields)), m_read(std::move(read))
{}

int BoundRecord::indexOf(const QString &name) const
{
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

std::optional<Binding> BoundRecord::find(const QString &name) const
{
    // With prefix "PRO", "PRO:" is refused (4 <= 4) and "PRO:X" goes on to the field search.
    if (name.size() <= m_prefix.size() + 1 || !name.startsWith(m_prefix) ||
        name[m_prefix.size()] != u':')
        return std::nullopt;
    const int field = indexOf(name.mid(m_prefix.size() + 1));
    if (field < 0)
        return std::nullopt;
    // Copied into the closure, so the Binding does not depend on this BoundRecord staying alive.
    auto read = m_read;
    return Binding{m_fields[size_t(field)].kind, [read, field] { return read(field); }};
}

} // namespace files::expr
