/*
 * Enters the three audit processes in NamedProcedures, each under its function's own name, which
 * is the text a caller must use.
 */
#include "audit/AuditProcedures.h"

#include "audit/AuditReprocess.h"
#include "audit/RangCleanAudit.h"
#include "platform/win/NamedProcedures.h"

namespace audit {

void registerAuditProcesses()
{
    win::NamedProcedures::add(QStringLiteral("ReprocessExposedKey"), ReprocessExposedKey);
    win::NamedProcedures::add(QStringLiteral("ReprocessExposedKeyBck"), ReprocessExposedKeyBck);
    win::NamedProcedures::add(QStringLiteral("RangCleanAudit"), RangCleanAudit);
}

} // namespace audit
