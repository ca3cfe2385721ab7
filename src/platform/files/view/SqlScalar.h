#pragma once

#include "platform/files/expr/Value.h"
#include "platform/files/view/ViewTable.h"

#include <QByteArray>
#include <cstdint>

struct sqlite3_stmt;

namespace files {

// One column value kept between queries (an order value of the keyset, a join
// value), bound back exactly as it was read.
class SqlScalar
{
public:
    static SqlScalar fromColumn(sqlite3_stmt *statement, int column);
    // The same into this value, reusing the room its text had.
    void read(sqlite3_stmt *statement, int column);
    // A filter-language value as the column of `field` stores it.
    static SqlScalar fromValue(const expr::Value &value, const ViewField &field);

    int bind(sqlite3_stmt *statement, int index) const;
    // The value as a filter reads it from `field` (STRING blank-padded to its width).
    expr::Value toValue(const ViewField &field) const;

private:
    enum class Type
    {
        Null,
        Integer,
        Real,
        Text
    } m_type = Type::Null;
    int64_t m_integer = 0;
    double m_real = 0;
    QByteArray m_text;
};

} // namespace files
