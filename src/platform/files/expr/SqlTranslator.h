#pragma once

#include "platform/files/expr/Node.h"
#include "platform/files/expr/SqlFilter.h"

#include <QString>
#include <functional>
#include <optional>

namespace files::expr {

// How a column the filter reads is written in SQL. Text columns hold their value
// without trailing blanks; numeric columns hold whole units of 10^-places.
struct SqlColumn
{
    QString sql; // e.g. t0."CODIGOFILIAL" (from the declaration, never from the filter)
    Value::Kind kind = Value::Kind::Number;
    int places = 0;
    int width = 0;             // declared characters of a blank-padded STRING field, else 0
    bool numberAsText = false; // a number stored as its decimal text
};

using SqlColumns = std::function<std::optional<SqlColumn>(int slot, int column)>;

// Turns a parsed filter into an SQL condition. Every literal and every bound name
// becomes a numbered parameter; the runtime's functions are the ones SqlFunctions
// registers. Top-level AND terms that cannot be written in SQL (arithmetic on
// columns, SUB, LEN ...) are left to be tested in C++.
class SqlTranslator
{
public:
    static SqlFilter translate(const Node &root, const SqlColumns &columns);
    // The same for a list of terms joined by AND.
    static SqlFilter translate(const std::vector<const Node *> &terms, const SqlColumns &columns,
                               int firstParameter = 1);
    // The top-level AND terms of a tree.
    static std::vector<const Node *> terms(const Node &root);
};

} // namespace files::expr
