#pragma once

namespace data {

// The numbering of one save: the number the last attempt used, and whether the
// numbering trouble was already reported during this save.
struct AuditNumbering
{
    int lastTried = 0;
    bool reported = false;
};

// Puts the next entry number (the highest in Audit or in AuditBck, when it is open, plus
// 1; 1 for empty files) into this context's Audit record buffer and returns it. The same
// number twice within one save is reported once and moved one up.
int AutonumAudit(AuditNumbering &numbering);

// The entry numbered `number` was just added: inside a write transaction the next number
// follows it without reading the trail again, while nothing else writes the trail.
void AuditEntryAdded(int number);

} // namespace data
