/*
 * Names rebuild work folders by one shared prefix and removes abandoned ones by it.
 */
#include "stock/RebuildWorkFolder.h"

#include "platform/rt/OwnedTempFolder.h"

namespace stock {

QString rebuildWorkPrefix()
{
    return QStringLiteral("trev-reconst-");
}

void removeDeadRebuildWorkFolders()
{
    rt::removeDeadOwnersFolders(rebuildWorkPrefix());
}

} // namespace stock
