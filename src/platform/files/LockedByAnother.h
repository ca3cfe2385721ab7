#pragma once

#include <QString>

namespace files {

// True when another process holds any of SQLite's locks on `database` (reading it,
// writing it, or making it): a file in that state is in use, whatever it holds now.
// Closing the descriptor it opens drops this process's own locks on the file: only for a
// database this process has not opened.
bool lockedByAnother(const QString &database);

} // namespace files
