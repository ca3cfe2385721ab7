/*
 * Finds fields by name and describes the table's layout as text, both from what fields() returns.
 */
#include "platform/files/view/ViewTable.h"

namespace files {

int ViewTable::fieldIndex(const QString &name) const
{
    const auto &all = fields();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Built on the first call, then kept: later field changes would not show. The colon keeps a built
// text from being empty.
const QString &ViewTable::signature() const
{
    if (m_signature.isEmpty()) {
        m_signature = prefix() + u':';
        for (const ViewField &f : fields())
            m_signature += f.column + u' ' + QString::number(int(f.kind)) + u' ' +
                           QString::number(f.places) + u' ' + QString::number(f.width) +
                           (f.numberAsText ? QStringLiteral("t,") : QStringLiteral(","));
    }
    return m_signature;
}

} // namespace files
