#pragma once

#include <QCoro/QCoroTask>

namespace audit {

// "Reindexa Chave de Exposição": reads every entry of Audit (or of the history
// AuditBck) by its number under the process window and changes nothing; opening the
// file is what rebuilds keys the driver reports as needing it. Answers 1 completed, 2
// when the file is empty, a read failed or the user cancelled.
QCoro::Task<> ReprocessExposedKey();
QCoro::Task<> ReprocessExposedKeyBck();

} // namespace audit
