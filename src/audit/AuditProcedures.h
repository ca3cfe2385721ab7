#pragma once

namespace audit {

// Makes the audit clean-up and key reprocessing known to the menu by name.
void registerAuditProcesses();

} // namespace audit
