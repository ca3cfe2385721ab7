#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace audit {

// A restore that could not read or lock what it needs says which file and that nothing
// was written (the file's error is the current one).
QCoro::Task<> tellNothingRestored(QString fileLabel);

} // namespace audit
