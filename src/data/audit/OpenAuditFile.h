#pragma once

namespace data {

// Makes sure this context's Audit is open (shared, created when missing) and counts
// one more user of it; nothing in the capture releases it, so once the capture has
// run on a context the file stays open until the context ends. Returns whether the
// file is open (error state set when not). AuditBck is opened beside it when it exists,
// so that the numbering sees the entries moved there.
//
// Creating the file starts a transaction of its own unless the context has one open,
// so the triggers call this before a write begins (see AuditedFileTrigger).
bool OpenAuditFile();

} // namespace data
