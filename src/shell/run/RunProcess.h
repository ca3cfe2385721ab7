#pragma once

#include "shell/run/ProcessDeclaration.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace shell::run {

// Runs a process on the caller's context and leaves its answer in GLO:Resposta:
// 1 completed, 2 nothing found or cancelled. Rows already taken stay taken.
QCoro::Task<> runProcess(const ProcessDeclaration &process);

// Tests: when it answers true (the file error set), a slice's commit fails as a full
// disk's would.
inline std::function<bool(const ProcessDeclaration &)> sliceCommitFault;

} // namespace shell::run
