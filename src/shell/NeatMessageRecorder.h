#pragma once

#include <QString>
#include <chrono>
#include <cstdint>

namespace shell {

// Records an answered message: its text once in Messages, and how many times this user
// answered it in MesControls, in the log's own database (data/MessageLog.h). The files
// are opened for the answer alone, created when missing. Another station adding a text
// or a counter at the same moment is met by reading again (a bounded number of times);
// any other failure (a busy or full disk, a damaged file) answers false with the error
// text, and nothing of the answer is kept. Another station's lock is waited for
// `lockWait` at most, all steps together; then the record is skipped.
class NeatMessageRecorder
{
public:
    static constexpr int attempts = 5;
    static constexpr std::chrono::milliseconds lockWait{100};
    static bool record(const QString &text, int32_t userId, QString &errorText);
    // The same, with the runtime's code of the failure (32: another station's lock).
    static bool record(const QString &text, int32_t userId, QString &errorText, int &errorCode);
    // The database file the log keeps its records in.
    static QString logFile();
};

} // namespace shell
