#pragma once

#include "platform/files/expr/Node.h"

#include <QString>
#include <vector>

struct sqlite3_stmt;

namespace files::expr {

// How a value of the filter (a literal, a bound name, or a part of the tree that
// reads no column) is handed to SQLite as a bound parameter.
struct SqlParameter
{
    enum class Form
    {
        Text,    // the value as clipped text
        Units,   // the value as a count of 10^-places, rounded to suit the comparison
        Truth,   // 1 or 0: the value as a condition
        Number,  // plain decimal text, read back as a number by the registered functions
        Integer, // a whole number (lengths, steps, modes)
    };

    const Node *source = nullptr;
    Form form = Form::Text;
    int places = 0;
    BinaryOp op = BinaryOp::Equal; // Units: the comparison, column on the left
};

// A filter turned into SQL: `where` (empty when nothing could be) uses only numbered
// parameters ?1..?n, filled by bind() from the tree at the time of the read. The
// `residual` conditions could not become SQL and are tested in C++ on each row.
struct SqlFilter
{
    QString where;
    std::vector<SqlParameter> parameters;
    std::vector<const Node *> residual;
    int firstParameter = 1; // number of the first parameter

    // Binds every parameter, reading bound names now. Returns an SQLite result code.
    int bind(sqlite3_stmt *statement) const;
    int parameterCount() const { return int(parameters.size()); }
    int nextParameter() const { return firstParameter + parameterCount(); }
};

} // namespace files::expr
