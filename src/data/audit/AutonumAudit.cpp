#include "data/audit/AutonumAudit.h"

#include "data/audit/AuditStop.h"
#include "data/files/Audit.h"
#include "data/files/AuditBck.h"
#include "platform/files/FileErrors.h"
#include "platform/files/Peek.h"
#include "platform/files/ProcessRegistry.h"
#include "platform/files/Transaction.h"
#include "platform/rt/Context.h"

#include <algorithm>

namespace data {

namespace {

// The history's highest number as this context last read it, and when.
struct MovedHighest
{
    const uint64_t *writes = nullptr;
    uint64_t generation = 0;
    int number = 0;
};

// The highest number the history holds (0 when it is not open or empty); its buffer and
// position stay the caller's. Inside a write transaction no other station moves entries
// and this process's own moves change the table's stamp: the number read for the
// transaction's previous entry still holds.
int highestMovedNumber()
{
    if (!AuditBck.isOpen())
        return 0;
    const uint64_t *writes = AuditBck.writeCounter();
    const uint64_t generation = files::registry::readGeneration(writes);
    auto &known = rt::Context::current().slot<MovedHighest>();
    const bool inTransaction = files::inTransaction();
    if (inTransaction && known.writes == writes && known.generation == generation)
        return known.number;
    auto &bck = AuditBck.rec();
    const int held = bck.INTERNALNUMBER;
    bck.INTERNALNUMBER.clear(1);
    const bool found = files::peekPrevious(AuditBck, bck.BYINTNUMBER, {&bck.INTERNALNUMBER});
    const int highest = found ? int(bck.INTERNALNUMBER) : 0;
    bck.INTERNALNUMBER = held;
    const bool answered = found || files::errorCode() == files::RecordNotAvailable;
    known = inTransaction && answered ? MovedHighest{writes, generation, highest} : MovedHighest{};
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
