#pragma once

#include <QCoro/QCoroTask>

namespace audit {

// "Exclusão do Arquivo Audit": the cut date under "Exclui Até:"; OK runs CleanAudit on
// the same context with the date as typed (a blank one moves nothing). The clean-up
// deletes audit data, so it needs the security right of the main menu; without it the
// restricted-access text is shown and the answer is 2.
QCoro::Task<> RangCleanAudit();

} // namespace audit
