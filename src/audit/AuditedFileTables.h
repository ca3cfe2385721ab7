#pragma once

#include <array>

namespace audit {

struct AuditedFile;

// The four audited files: PRODUTO, FORNECE, EMPRESAS, CLIENTES.
const std::array<const AuditedFile *, 4> &auditedFiles();

} // namespace audit
