#pragma once

#include <QCoro/QCoroTask>
#include <functional>

namespace audit {

// "Exclusão do Arquivo Audit": the cut date under "Exclui Até:"; OK runs CleanAudit on
// the same context with the date as typed (a blank one moves nothing). The clean-up
// deletes audit data, so it needs the security right of the main menu; without it the
// restricted-access text is shown and the answer is 2.
QCoro::Task<> RangCleanAudit();

// Tests: who may clean up, in place of the login library; empty asks it again.
void setCleanUpRight(std::function<bool()> right);

} // namespace audit
