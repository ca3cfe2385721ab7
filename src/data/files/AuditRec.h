/*
 * Lays out one restore record, numbered by its own ID and tied to an audit entry by
 * INTERNALNUMBER.
 */
#pragma once

#include "platform/files/Files.h"

namespace data {

// Restore history of audit entries, listed by the audit windows.
struct AuditRecRecord : files::Record<AuditRecRecord>
{
    files::LongField ID{this, "ID"};
    files::LongField INTERNALNUMBER{this, "InternalNumber"};
    files::ShortField USER{this, "User"};
    files::LongField DATE{this, "Date"};
    files::LongField TIME{this, "Time"};
    files::ByteField FORCED{this, "Forced"};
    files::ByteField RENUMBERED{this, "Renumbered"};
    files::Key BYID{this, "BYID", {ID}, files::Primary};
    // Dup lets the same audit entry appear in several restore records, which a range on the number
    // then lists together.
    files::Key BYINTNUMBER{this, "BYINTNUMBER", {INTERNALNUMBER}, files::Dup};
};

extern files::File<AuditRecRecord> AuditRec;

} // namespace data
