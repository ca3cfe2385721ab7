/*
 * Defines AuditBck as a separate file object with Audit's record type.
 */
#include "data/files/AuditBck.h"

namespace data {

files::File<AuditRecord> AuditBck{"AuditBck", "AUDB"};

} // namespace data
