#pragma once

#include <QCoro/QCoroTask>

namespace shell {

// The application frame: the login, the frame with its menu, toolbar and rights, and
// its close. Returns when the frame has closed (or the login gave up).
QCoro::Task<> Main();

} // namespace shell
