#pragma once

#include "shell/run/ProcessDeclaration.h"

#include <QCoro/QCoroTask>

namespace shell::run {

// Runs a process on the caller's context and leaves its answer in GLO:Resposta:
// 1 completed, 2 nothing found or cancelled. Rows already taken stay taken.
QCoro::Task<> runProcess(const ProcessDeclaration &process);

} // namespace shell::run
