#pragma once

#include "shell/run/ProcessDeclaration.h"

#include <QCoro/QCoroTask>
#include <cstdint>

namespace audit {

// GLO:CutDate: the day typed under "Exclui Até:", shared by every window; 0 at start.
inline int32_t CutDate = 0;

// The audit clean-up pass: every entry of Audit dated on or before the cut date moves
// whole (number, images, memos) to the history AuditBck; later entries stay. The entries
// of one tick (250) move in one short transaction, so other stations write between ticks and
// a failure leaves both files as they were before that tick. A cut date of 0 moves
// nothing. Answers 1 completed, 2 empty, cancelled or failed.
QCoro::Task<> CleanAudit();

// The pass's work on the entry in Audit's buffer: moved when dated up to the cut date.
// Runs inside the slice's transaction over Audit and AuditBck.
shell::run::ProcessDeclaration::Step moveDatedEntry(int32_t cutDate);

} // namespace audit
