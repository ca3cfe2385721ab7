/*
 * Keeps one proof per table, the latest added, and accepts it only for the same Layout object,
 * compared by address, and the same schema version.
 */
#include "ProvenLayouts.h"

namespace files {

bool ProvenLayouts::holds(const QString &table, const Layout *layout, int schemaVersion) const
{
    const auto it = m_proofs.constFind(table);
    return it != m_proofs.constEnd() && it->layout == layout && it->schemaVersion == schemaVersion;
}

void ProvenLayouts::add(const QString &table, const Layout *layout, int schemaVersion)
{
    m_proofs.insert(table, {layout, schemaVersion});
}

} // namespace files
