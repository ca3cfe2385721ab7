#pragma once

#include "data/files/Audit.h"

namespace data {

// A further audit file with the layout of Audit; read by the audit windows only.
extern files::File<AuditRecord> AuditNew;

} // namespace data
