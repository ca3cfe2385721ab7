/*
 * Appends one history row to AuditRec under the next free ID and returns the result of the add.
 */
#include "audit/RestoreHistory.h"

#include "audit/RecoverRecord.h"

#include "data/audit/AuditIdentity.h"
#include "data/files/AuditRec.h"

#include "platform/files/FileErrors.h"
#include "platform/rt/DayDate.h"

namespace audit {

bool AddRestoreHistory(int entryNumber, const RecoverFlags &flags)
{
    auto &rec = data::AuditRec.rec();
    // High values place the position after the last row, so previous() reads the highest ID: 41
    // gives 42, and an empty file gives 1.
    rec.clear(1);
    data::AuditRec.set(rec.BYID);
    int id = 1;
    if (data::AuditRec.previous())
        id = rec.ID + 1;
    else if (files::errorCode() != files::RecordNotAvailable)
        return false;
    rec.clear();
    rec.ID = id;
    rec.INTERNALNUMBER = entryNumber;
    rec.USER = data::AuditIdentity::user();
    rec.DATE = rt::today();
    rec.TIME = rt::clockNow();
    rec.FORCED = flags.forced;
    rec.RENUMBERED = flags.renumbered;
    return data::AuditRec.add();
}

} // namespace audit
