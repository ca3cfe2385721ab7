#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <vector>

namespace files {
class DataFile;
}

namespace audit {

class MemoQueue;

// What a restore tells its caller.
struct RecoverFlags
{
    int success = 1;    // 0 when the restore was refused or rejected; else as the caller set it
    int forced = 0;     // 1: the existing record was deleted and replaced
    int renumbered = 0; // 1: the image was added under a new key
};

// A caller's write that belongs to the restore: it runs inside the restore's
// transaction right after the record was added, and a false result (error state
// set) rolls the whole restore back. Its files must lie in the data file's folder.
struct RecoverStep
{
    std::vector<files::DataFile *> files;
    std::function<bool(const RecoverFlags &flags)> run;
};

// Writes the record image of an audit entry of `label` back into its file on the
// calling context, after asking what to do when the record exists (replace it, or
// add the image under the next free key), with its memos from entry 1 of `memos`.
// The writes pass the file's trigger, so the restored record gets an "IN" entry.
// Any other label restores nothing.
QCoro::Task<> RecoverRecord(QString label, RecoverFlags &flags, const MemoQueue &memos,
                            QByteArray image, RecoverStep step = {});

} // namespace audit
