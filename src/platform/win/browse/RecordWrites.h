#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <map>

namespace files {
class DataFile;
}

namespace win::recordwrites {

// An insert that failed: warning 24 for a duplicate of a key described in
// `keyDescriptions`, else 14.
QCoro::Task<> warnInsertFailed(files::DataFile &file,
                               const std::map<int, QString> &keyDescriptions);
// Adds the buffer's record; false once the failure was warned.
QCoro::Task<bool> add(files::DataFile &file, const std::map<int, QString> &keyDescriptions);

// Deletes the buffer's record after warning 32, retried while warning 18 is answered
// Yes: true when it was deleted.
QCoro::Task<bool> removeConfirmed(files::DataFile &file);

// Writes a change with `write` (0 stored, 1 not stored, 2 changed by another station),
// retried while warning 16 is answered Yes. Gives 0 stored, 1 given up (No), 2 changed
// by another station (the buffer holds that version), 3 the warning cancelled.
QCoro::Task<int> change(files::DataFile &file, const std::function<QCoro::Task<int>()> &write);

} // namespace win::recordwrites
