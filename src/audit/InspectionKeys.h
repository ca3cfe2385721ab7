#pragma once

namespace audit {

// Ctrl+Shift+R and Ctrl+Shift+A in every browse and form that declares an audited
// file: the record inspection of the record in its buffer, and the field inspection
// of the field holding the focus (a field declared with an audit picture). Installed
// once at start-up, on the shell's AuditKeys.
void installInspectionKeys();

} // namespace audit
