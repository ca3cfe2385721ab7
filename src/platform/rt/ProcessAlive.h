#pragma once

#include <QtGlobal>

namespace rt {

// Whether a process of this machine with that id runs now. An id the system gave to
// another process since counts as running: callers that free what a dead process held
// must keep a second, slower rule for that case.
bool processRuns(qint64 pid);

} // namespace rt
