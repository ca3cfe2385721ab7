#include "data/audit/AutonumAudit.h"

#include "data/audit/AuditStop.h"
#include "data/files/Audit.h"
#include "data/files/AuditBck.h"
#include "platform/files/Peek.h"

#include <algorithm>

namespace data {

namespace {

// The highest number the history holds (0 when it is not open or empty); its buffer and
// position stay the caller's.
int highestMovedNumber()
{
    if (!AuditBck.isOpen())
        return 0;
    auto &bck = AuditBck.rec();
    const int held = bck.INTERNALNUMBER;
    bck.INTERNALNUMBER.clear(1);
    const int highest = files::peekPrevious(AuditBck, bck.BYINTNUMBER, {&bck.INTERNALNUMBER})
                            ? int(bck.INTERNALNUMBER)
                            : 0;
    bck.INTERNALNUMBER = held;
    return highest;
}

} // namespace

int AutonumAudit(AuditNumbering &numbering)
{
    auto &aud = Audit.rec();
    aud.INTERNALNUMBER.clear(1);
    // The number alone: the entries' images and memos are not read.
    int number = files::peekPrevious(Audit, aud.BYINTNUMBER, {&aud.INTERNALNUMBER})
                     ? int(aud.INTERNALNUMBER) + 1
                     : 1;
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
