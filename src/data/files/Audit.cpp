/*
 * Defines the Audit object; its record type serves other files too.
 */
#include "data/files/Audit.h"

namespace data {

files::File<AuditRecord> Audit{"Audit", "AUD"};

} // namespace data
