#pragma once

#include <QString>

namespace files {

// True when another process holds the database whole (its commit writing, or stuck
// there), so that nothing of it can even be read: waited for `waitMs` at most. A missing
// or refused database is not held (its opening says why).
bool heldWhole(const QString &database, int waitMs);

} // namespace files
