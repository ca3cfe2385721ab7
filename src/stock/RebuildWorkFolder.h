#pragma once

#include <QString>

namespace stock {

// How a rebuild's own WORK_3 folder is named, in this account's temporary folder.
QString rebuildWorkPrefix();
// Removes the work folders whose run was killed on this machine, whatever its room: a
// folder made as an rt::OwnedTempFolder whose owner's lock nobody holds. A live run's
// folder stays, also while its process is stopped.
void removeDeadRebuildWorkFolders();

} // namespace stock
