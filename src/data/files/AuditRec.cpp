/*
 * Defines the one AuditRec object that its header declares extern.
 */
#include "data/files/AuditRec.h"

namespace data {

files::File<AuditRecRecord> AuditRec{"AuditRec", "AUDREC"};

} // namespace data
