/*
 * Fills the numbered parameters of a translated filter just before a read. Each parameter's tree
 * node is evaluated at that moment and bound in the form the SQL around it expects, so one
 * prepared statement can follow changing bound names. The first SQLite error stops the loop and is
 * returned, leaving later parameters unbound.
 */
#include "platform/files/expr/SqlFilter.h"

#include "platform/files/expr/Evaluator.h"
#include "platform/rt/Text.h"

#include <cmath>
#include <sqlite3.h>

namespace files::expr {

namespace {

rt::Decimal powerOfTen(int places)
{
    rt::Decimal p(1);
    for (int i = 0; i < places; ++i)
        p *= rt::Decimal(10);
    return p;
}

int bindText(sqlite3_stmt *statement, int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is required because utf8 is destroyed
    // when this function returns.
    return sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()),
                             SQLITE_TRANSIENT);
}

// Binds v * 10^places so that "column op ?" over whole units is true exactly when
// "column / 10^places op v" is.
int bindUnits(sqlite3_stmt *statement, int index, const rt::Decimal &value, int places, BinaryOp op)
{
    try {
        const rt::Decimal scaled = value * powerOfTen(places);
        const rt::Decimal whole = scaled.truncated();
        const bool exact = whole == scaled;
        rt::Decimal bound = whole;
        // Truncation goes toward zero, so only one direction needs a step for each sign. At two
        // places, "column >= 1.255" scales to 125.5 and binds 126, while "column > -1.255" scales
        // to -125.5 and binds -126.
        if (!exact) {
            const bool roundUp = op == BinaryOp::GreaterEqual || op == BinaryOp::Less;
            const bool roundDown = op == BinaryOp::Greater || op == BinaryOp::LessEqual;
            if (roundUp && !scaled.isNegative())
                bound = whole + rt::Decimal(1);
            else if (roundDown && scaled.isNegative())
                bound = whole - rt::Decimal(1);
            else if (!roundUp && !roundDown)
                // = and <> against a fraction of a unit: a non-whole number that no
                // whole column value equals.
                return sqlite3_bind_double(statement, index, scaled.toDouble());
        }
        return sqlite3_bind_int64(statement, index, bound.toInt64());
    } catch (const rt::DecimalOverflow &) {
        // Reached when the scaled value overflows a Decimal or the bound does not fit 64 bits; a
        // double still keeps its magnitude for the comparison.
        return sqlite3_bind_double(statement, index,
                                   value.toDouble() * std::pow(10.0, double(places)));
    }
}

} // namespace

int SqlFilter::bind(sqlite3_stmt *statement) const
{
    for (size_t i = 0; i < parameters.size(); ++i) {
        const SqlParameter &p = parameters[i];
        // Must match the numbers the translator wrote: with firstParameter 3, the second parameter
        // is ?4.
        const int index = firstParameter + int(i);
        const Value value = Evaluator::evaluate(*p.source);
        int rc = SQLITE_OK;
        // A comparison with an overflowing value must hold for no row: NULL.
        if (value.isOverflow() &&
            (p.form == SqlParameter::Form::Units || p.form == SqlParameter::Form::Number)) {
            rc = sqlite3_bind_null(statement, index);
            if (rc != SQLITE_OK)
                return rc;
            continue;
        }
        switch (p.form) {
        case SqlParameter::Form::Text:
            rc = bindText(statement, index, rt::clip(value.toText()));
            break;
        case SqlParameter::Form::Units:
            rc = bindUnits(statement, index, value.toNumber(), p.places, p.op);
            break;
        case SqlParameter::Form::Truth:
            rc = sqlite3_bind_int(statement, index, value.isTrue() ? 1 : 0);
            break;
        case SqlParameter::Form::Number:
            // Bound as text because a double could lose digits that the registered functions
            // compare exactly.
            rc = bindText(statement, index, value.toNumber().toString());
            break;
        case SqlParameter::Form::Integer: {
            long long n = 0;
            try {
                n = value.toNumber().truncated().toInt64();
            } catch (const rt::DecimalOverflow &) {
                n = value.toNumber().isNegative() ? INT32_MIN : INT32_MAX;
            }
            rc = sqlite3_bind_int64(statement, index, n);
            break;
        }
        }
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

} // namespace files::expr
