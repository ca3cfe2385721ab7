#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>

namespace win {

// STOP: the text is shown and the user ends the program or goes on. A null text
// means STOP was called without one. Resumes when the user went on (or, after ending,
// once the context is closing: the caller should just return).
QCoro::Task<> stop(QString text = QString());

// HALT: ends the program with the status, showing the text first when it is not blank.
// Every context is closed cleanly; the caller resumes and should just return.
QCoro::Task<> halt(int status = 0, QString text = QString());

using StopHook = std::function<QCoro::Task<>(bool textOmitted, QString text)>;
using HaltHook = std::function<QCoro::Task<>(int status, QString text)>;

// Replacements for STOP and HALT; nullptr restores the runtime's own handling.
void setStopHook(StopHook hook);
void setHaltHook(HaltHook hook);
const StopHook &stopHook();
const HaltHook &haltHook();

// The runtime's own handling, whatever hooks are installed.
QCoro::Task<> plainStop(bool textOmitted, QString text);
QCoro::Task<> plainHalt(int status, QString text);

} // namespace win
