#include "data/audit/AutonumAudit.h"

#include "data/audit/AuditStop.h"
#include "data/files/Audit.h"
#include "data/files/AuditBck.h"

#include <algorithm>

namespace data {

namespace {

// The highest number the history holds (0 when it is not open or empty); its buffer and
// position are the caller's again afterwards.
int highestMovedNumber()
{
    if (!AuditBck.isOpen())
        return 0;
    const files::InstanceState saved = AuditBck.saveState();
    auto &bck = AuditBck.rec();
    bck.INTERNALNUMBER.clear(1);
    AuditBck.set(bck.BYINTNUMBER);
    const int highest = AuditBck.previous() ? int(bck.INTERNALNUMBER) : 0;
    AuditBck.restoreState(saved);
    return highest;
}

} // namespace

int AutonumAudit(AuditNumbering &numbering)
{
    auto &aud = Audit.rec();
    aud.INTERNALNUMBER.clear(1);
    Audit.set(aud.BYINTNUMBER);
    int number = Audit.previous() ? int(aud.INTERNALNUMBER) + 1 : 1;
    // Entries moved to the history keep their numbers: a number is never handed out twice.
    number = std::max(number, highestMovedNumber() + 1);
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
