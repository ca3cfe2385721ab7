#pragma once

struct sqlite3;

namespace files::expr {

// Registers on a connection the runtime's functions that translated filters call
// (trev_upper, trev_match, trev_right, trev_instring, trev_int, trev_month, trev_day,
// trev_year, trev_numtext, trev_ncmp) and the collation "trev_upper" (the order of
// UPPER(text)). They share their code with the C++ evaluator. Returns an SQLite code.
class SqlFunctions
{
public:
    static int registerAll(sqlite3 *db);
};

} // namespace files::expr
