#pragma once

#include "platform/files/expr/Value.h"

#include <QString>

// The runtime's functions that filters call, shared by the C++ evaluator and the
// functions registered with SQLite, so both give the same answers.
namespace files::expr::functions {

QString upper(const Value &s);
// Accented letters as their base letters (rt::baseLetters).
QString unaccent(const Value &s);
// Trailing blanks moved to the front, then the last k characters (all when k is
// not given).
QString right(const Value &s, int k);
QString right(const Value &s);
// Position of `sub` in `s`, trying every `step` characters from `start` (1-based);
// the result counts steps (the character position when step is 1); 0 when absent.
int instring(const Value &sub, const Value &s, int step = 1, int start = 1);
// Modes: 1 "*" stands for any run, case respected; 16 equal ignoring case; 17 "*"
// as in 1, case ignored. Trailing blanks of the text are clipped first.
bool match(const Value &s, const Value &pattern, int mode);
rt::Decimal integer(const Value &x); // whole part, toward zero
int month(const Value &day);
int dayOfMonth(const Value &day);
int year(const Value &day);
QString clip(const Value &s);
QString sub(const Value &s, int start, int length);
int length(const Value &s);

} // namespace files::expr::functions
