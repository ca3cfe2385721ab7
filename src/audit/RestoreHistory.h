#pragma once

namespace audit {

struct RecoverFlags;

// Adds the AuditRec row of a restore of audit entry `entryNumber`: the next ID, the
// user, today, now and the forced and renumbered flags. Runs inside the restore's
// transaction (AuditRec open on this context); false with the error state set.
bool AddRestoreHistory(int entryNumber, const RecoverFlags &flags);

} // namespace audit
