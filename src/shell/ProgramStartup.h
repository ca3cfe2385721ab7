#pragma once

#include "platform/win/Procedure.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>

namespace shell {

// What the start-up needs from outside: the frame, the data-path selection window, the
// key state when the frame returns and the program's folder. Tests put their own here.
struct StartupParts
{
    win::Procedure main;             // the frame
    win::Procedure selectPath;       // called with request 4; sets the accepted flag
    std::function<bool()> shiftHeld; // asked each time the frame returns
    QString programFolder;           // made the working folder
};

// The program's main body: settings, data folder, files, hooks, the frame (again while
// Shift is held when it returns), shutdown. Resumes with the exit status.
QCoro::Task<int> ProgramStartup(StartupParts parts);

// Exit status of a start that could not read a settings file it found.
constexpr int unreadableSettingsExitCode = 4;
// Exit status of a start that found a data file it cannot use: empty, no database, or
// behind another account's unfinished write.
constexpr int unusableDataFileExitCode = 5;

// Reads the three hook switches of ".\preferences.ini" [0] and applies them (1 on,
// 0 off, other values leave the hook as it is); writes them back at the end.
class HookSwitches
{
public:
    void read();
    void apply() const;
    void write() const;
    int message = 1, stop = 1, halt = 1;
};

} // namespace shell
