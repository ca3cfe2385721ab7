#pragma once

#include <QCoro/QCoroTask>

namespace shell {

// The frame until its own window is built: the login, an empty frame window, the
// backup reminder at its close, the logout.
QCoro::Task<> MainStandIn();

} // namespace shell
