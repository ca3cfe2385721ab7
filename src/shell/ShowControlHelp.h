#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace shell {

// The popup help of a control: shown (show true) or edited, on the caller's context;
// the caller waits until the window closes.
QCoro::Task<> ShowControlHelp(bool show, QString application, QString procedure, QString control,
                              QString helpFile);

} // namespace shell
