#include "data/audit/AutonumAudit.h"

#include "data/audit/AuditStop.h"
#include "data/files/Audit.h"

namespace data {

int AutonumAudit(AuditNumbering &numbering)
{
    auto &aud = Audit.rec();
    aud.INTERNALNUMBER.clear(1);
    Audit.set(aud.BYINTNUMBER);
    int number = Audit.previous() ? int(aud.INTERNALNUMBER) + 1 : 1;
    if (number == numbering.lastTried) {
        if (!numbering.reported) {
            numbering.reported = true;
            AuditStop::report(QStringLiteral("SaveAuditFile AutonumAudit: Erro ao renumerar "
                                             "automaticamente o arquivo de auditoria..."));
        }
        ++number;
    } else {
        numbering.lastTried = number;
    }
    aud.INTERNALNUMBER = number;
    return number;
}

} // namespace data
