#pragma once

namespace data {

// Makes sure this context's Audit is open (shared, created when missing) and counts
// one more user of it; each audited write gives its count back (ReleaseAuditFile), the
// trigger keeps the one it took when it was made. Returns whether the
// file is open (error state set when not). AuditBck is opened beside it when it exists,
// so that the numbering sees the entries moved there.
//
// Creating the file starts a transaction of its own unless the context has one open,
// so the triggers call this before a write begins (see AuditedFileTrigger).
bool OpenAuditFile();

// Gives back the count of one OpenAuditFile that succeeded.
void ReleaseAuditFile();

} // namespace data
