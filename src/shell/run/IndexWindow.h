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

// Builds a run's index under "Aviso" (when it has one; `secondLine` empty: the ESC hint).
// Returns the error text of a build that failed, empty when built: a run without its index
// would read its rows in no order, so the caller ends without reading.
QCoro::Task<QString> buildRunIndex(const QString &run, const std::function<QString()> &build,
                                   const QString &secondLine = {});

// Says that the run's index on `file` could not be built and what became of the run
// (`outcome`, which says it must be started again).
QCoro::Task<> indexNotBuilt(const QString &file, const QString &error, const QString &outcome);

// Tests: when it answers true for the run's name (the file error set), the index build
// fails as on a full disk.
inline std::function<bool(const QString &run)> indexBuildFault;

} // namespace shell::run
