#pragma once

#include "data/files/Audit.h"

namespace data {

// The audit history file: the layout of Audit; read by the audit windows only.
extern files::File<AuditRecord> AuditBck;

} // namespace data
