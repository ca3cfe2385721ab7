#pragma once

#include <QString>

namespace stock {

// Where a rebuild keeps its own WORK_3: a temporary folder named after the run's station,
// so that the run that takes over a dead run's stale lock can remove what it left.
QString rebuildWorkTemplate(const QString &station);
// Removes the work folders of `station`'s runs (a station whose lock went stale).
void removeRebuildWorkFolders(const QString &station);
// Removes the work folders whose run was killed on this machine, whatever its room: a
// folder made as an rt::OwnedTempFolder whose owner is gone.
void removeDeadRebuildWorkFolders();

} // namespace stock
