#pragma once

struct sqlite3;

namespace files {

// The collation of NOCASE keys: letters compared without case, accents kept
// ("ÁGUA" = "água", "ÁGUA" != "AGUA"). Indexes store its order, so it must never
// change while a database lives: a different rule needs a new name.
inline constexpr const char *noCaseCollationName = "TREV_NOCASE";

// The collations of name keys (KeyFlag Names): in dictionary order, an accented letter as
// its base letter and without case, as the name ranges compare ("ÁGUA" between "ABC" and
// "AZUL", "álcool" before "BOTINA"); names alike so compare as their keys did before, so
// that a key finds and refuses the same names: exactly (nameCollationName) or as NOCASE
// does (nameNoCaseCollationName).
inline constexpr const char *nameCollationName = "TREV_NAME";
inline constexpr const char *nameNoCaseCollationName = "TREV_NAME_NOCASE";

// The collation a key's text components take by its flags; empty: SQLite's own (bytes).
const char *keyCollationName(unsigned keyFlags);

int compareNoCaseUtf8(int lengthA, const void *a, int lengthB, const void *b);
int compareNameUtf8(int lengthA, const void *a, int lengthB, const void *b);
int compareNameNoCaseUtf8(int lengthA, const void *a, int lengthB, const void *b);
bool registerNoCaseCollation(sqlite3 *db);

} // namespace files
