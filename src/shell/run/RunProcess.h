#pragma once

#include "shell/run/ProcessDeclaration.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace shell::run {

// Runs a process on the caller's context and leaves its answer in GLO:Resposta:
// 1 completed, 2 nothing found, cancelled or failed. Rows already taken stay taken.
// Returns false when the run failed (its run-time index not built, a row or a slice that
// failed, a read error where the declaration makes it fail): what comes after it must
// not take its work as done.
QCoro::Task<bool> runProcess(const ProcessDeclaration &process);

// Tests: when it answers true (the file error set), a slice's commit fails as a full
// disk's would.
inline std::function<bool(const ProcessDeclaration &)> sliceCommitFault;

} // namespace shell::run
