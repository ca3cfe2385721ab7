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
    IndexWindow();
};

// Builds a run's index under "Aviso" (when it has one); a failure goes to STOP.
QCoro::Task<> buildRunIndex(const std::function<QString()> &build);

} // namespace shell::run
