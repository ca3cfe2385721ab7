#pragma once

#include <QString>

struct sqlite3;

namespace files {

// The collation of NOCASE keys: letters compared without case, accents kept
// ("ÁGUA" = "água", "ÁGUA" != "AGUA"). Indexes store its order, so it must never
// change while a database lives: a different rule needs a new name.
inline constexpr const char *noCaseCollationName = "TREV_NOCASE";

int compareNoCaseUtf8(int lengthA, const void *a, int lengthB, const void *b);
// Two texts as the index of a key's text component orders them: by their bytes, or
// without case for a NoCase key.
int compareInKeyOrder(const QString &a, const QString &b, bool noCase);
bool registerNoCaseCollation(sqlite3 *db);

} // namespace files
