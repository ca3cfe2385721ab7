#pragma once

#include "shell/run/ReportDeclaration.h"

#include <QCoro/QCoroTask>

namespace shell::run {

// Runs a report on the caller's context; GLO:Resposta is 1 when it was printed or
// completed, 2 otherwise. The current folder is the same afterwards.
QCoro::Task<> runReport(const ReportDeclaration &report);

} // namespace shell::run
