#pragma once

#include "data/integrity/CascadeOutcome.h"

#include <QCoro/QCoroTask>
#include <vector>

namespace files {
class DataFile;
}

namespace data {

// The delete and update routines of the data files, for any file of their member
// tables (the named CascadeDelete_<FILE> and CascadeUpdate_<FILE> call these).
// Each takes the files its cascade writes (opening them when this context has them
// closed), runs the cascade in one short transaction, releases the files and then
// shows the warning of a failure.

// 0 deleted and committed; 1 nothing deleted (a warning has been shown).
QCoro::Task<int> CascadeDelete(files::DataFile &file);

// 0 stored and committed; 1 not stored, the buffer keeps the caller's values (a
// warning has been shown); 2 not stored because another station changed the record:
// warning 38 when showRefreshNotice, else 15, and the buffer holds the stored version.
QCoro::Task<int> CascadeUpdate(files::DataFile &file, int showRefreshNotice);

// For a caller that stores an update together with writes of its own in one
// transaction. The files that transaction must cover (the file and its children);
// the children taken for the caller (false when one could not be opened) and released;
// the update run inside the open transaction (a savepoint; no BEGIN, COMMIT or box;
// a failure undoes only the update); its outcome shown once the transaction is over.
std::vector<files::DataFile *> UpdateTransactionFiles(files::DataFile &file);
QCoro::Task<bool> TakeUpdateChildren(files::DataFile &file);
void ReleaseUpdateChildren(files::DataFile &file);
CascadeOutcome CascadeUpdateWithin(files::DataFile &file, int showRefreshNotice);
QCoro::Task<> ShowCascadeOutcome(CascadeOutcome outcome);

// Keeps the link key of the file's buffer for the next update on this context
// (nothing for a file that is no parent).
void SaveLinkKeys(files::DataFile &file);

} // namespace data
