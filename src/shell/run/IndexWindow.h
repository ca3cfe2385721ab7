#pragma once

#include "platform/win/Window.h"

#include <QCoro/QCoroTask>
#include <functional>

namespace shell::run {

// "Aviso" while a run-time index is built.
class IndexWindow : public win::Window
{
    Q_OBJECT
public:
    explicit IndexWindow(const QString &secondLine = {});
};

// Builds a run's index under "Aviso" (when it has one); a failure goes to STOP.
QCoro::Task<> buildRunIndex(const std::function<QString()> &build);
// The same with the window's second line of the run's own.
QCoro::Task<> buildRunIndex(const std::function<QString()> &build, const QString &secondLine);

} // namespace shell::run
