/*
 * Carries single values between SQLite columns and the filter language. read() and bind() keep the
 * type SQLite gave, while fromValue() and toValue() convert through the field's description: text
 * without trailing blanks in the column, numbers as whole units.
 */
#include "platform/files/view/SqlScalar.h"

#include "platform/rt/Text.h"

#include <cstring>
#include <sqlite3.h>

namespace files {

SqlScalar SqlScalar::fromColumn(sqlite3_stmt *statement, int column)
{
    SqlScalar s;
    s.read(statement, column);
    return s;
}

void SqlScalar::read(sqlite3_stmt *statement, int column)
{
    // The column looked up once, then read from its value.
    sqlite3_value *value = sqlite3_column_value(statement, column);
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        m_type = Type::Integer;
        m_integer = sqlite3_value_int64(value);
        break;
    case SQLITE_FLOAT:
        m_type = Type::Real;
        m_real = sqlite3_value_double(value);
        break;
    case SQLITE_NULL:
        m_type = Type::Null;
        break;
    default: {
        m_type = Type::Text;
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
        // The text must be asked for before its size, because asking may convert the value and
        // change its length.
        const int size = sqlite3_value_bytes(value);
        m_text.resize(size);
        if (size > 0)
            std::memcpy(m_text.data(), text, size_t(size));
        break;
    }
    }
}

SqlScalar SqlScalar::fromValue(const expr::Value &value, const ViewField &field)
{
    SqlScalar s;
    if (field.kind == expr::Value::Kind::String) {
        s.m_type = Type::Text;
        // Columns hold text without trailing blanks, so the blanks go here, or an equality test in
        // SQL would miss the row.
        s.m_text = rt::clip(value.toText()).toUtf8();
        return s;
    }
    if (field.numberAsText) {
        s.m_type = Type::Text;
        s.m_text = value.toNumber().toString().toUtf8();
        return s;
    }
    try {
        rt::Decimal scaled = value.toNumber();
        // Scales to the column's units: 12.34 with 2 places becomes the integer 1234.
        for (int i = 0; i < field.places; ++i)
            scaled *= rt::Decimal(10);
        if (scaled.truncated() == scaled) {
            s.m_type = Type::Integer;
            s.m_integer = scaled.toInt64();
            return s;
        }
        // A value finer than the column keeps its fraction: 12.345 with 2 places is bound as
        // 1234.5, which falls between the stored 1234 and 1235 and equals neither.
        s.m_type = Type::Real;
        s.m_real = scaled.toDouble();
    } catch (const rt::DecimalOverflow &) {
        s.m_type = Type::Real;
        s.m_real = value.toNumber().toDouble();
    }
    return s;
}

int SqlScalar::bind(sqlite3_stmt *statement, int index) const
{
    switch (m_type) {
    case Type::Integer:
        return sqlite3_bind_int64(statement, index, m_integer);
    case Type::Real:
        return sqlite3_bind_double(statement, index, m_real);
    case Type::Text:
        // SQLite takes its own copy of the text, so this object may go before the statement runs.
        return sqlite3_bind_text(statement, index, m_text.constData(), int(m_text.size()),
                                 SQLITE_TRANSIENT);
    case Type::Null:
        break;
    }
    return sqlite3_bind_null(statement, index);
}

expr::Value SqlScalar::toValue(const ViewField &field) const
{
    if (field.kind == expr::Value::Kind::String) {
        const QString text = m_type == Type::Text      ? QString::fromUtf8(m_text)
                             : m_type == Type::Integer ? QString::number(m_integer)
                                                       : QString();
        // Restores the blanks the column leaves out: "AB" in a field of width 4 becomes "AB" and
        // two blanks.
        return expr::Value::string(field.width > 0 ? rt::padded(text, field.width) : text);
    }
    // The reverse of the scaling in fromValue(): 1234 with 2 places is 12.34.
    if (m_type == Type::Integer)
        return expr::Value::number(rt::Decimal::fromUnits(m_integer, field.places));
    if (m_type == Type::Text)
        return expr::Value::number(expr::Value::numberFromText(QString::fromUtf8(m_text)));
    return expr::Value::number(rt::Decimal(0));
}

} // namespace files
