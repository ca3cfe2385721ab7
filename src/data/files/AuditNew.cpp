/*
 * Defines AuditNew as a separate file object with Audit's record type.
 */
#include "data/files/AuditNew.h"

namespace data {

files::File<AuditRecord> AuditNew{"AuditNew", "AUDN"};

} // namespace data
