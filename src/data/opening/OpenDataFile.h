#pragma once

#include "data/opening/FileErrorState.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <chrono>
#include <optional>

namespace files {
class DataFile;
}

namespace data {

class OpenTarget;

struct OpenOptions
{
    bool create = true;    // create the file when it is missing
    bool noCreate = false; // a missing file is an error
    int openMode = 0;      // used when not shared
    bool shared = true;    // read/write, others may read and write (42h)
    // Another station's lock is waited for until then at most, the retry included (a
    // posting's opens share its lock time-out); none: the files' own wait.
    std::optional<std::chrono::steady_clock::time_point> lockDeadline;
};

// Opens the current context's instance of `file`: retries once after a lock, sends an
// older layout to the conversion, creates a missing file, rebuilds damaged keys after
// asking, and otherwise shows its numbered warning (1 to 5 end the program; 30, a file
// that cannot be opened, ends only the caller). Resumes with true when the file is open;
// false means the file is not open and the caller should just return.
QCoro::Task<bool> OpenDataFile(files::DataFile &file, OpenOptions options = {});
QCoro::Task<bool> OpenDataFile(OpenTarget &target, OpenOptions options = {});

// Says that the file named `name` could not be opened or read, with its error: another
// station's lock as such, anything else as warning 30. Ends nothing.
QCoro::Task<> ShowFileFailure(QString name, FileErrorState error);

// The step that creates the missing file and opens it in `mode`; true when open.
// A failure shows warning 4 or 5, which end the program.
QCoro::Task<bool> CreateAndOpenFile(OpenTarget &target, int mode);

} // namespace data
