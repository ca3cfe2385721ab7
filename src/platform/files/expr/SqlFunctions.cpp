/*
 * Gives SQLite the evaluator's own text, number and date functions, so a condition tested in SQL
 * agrees with the same one tested in C++. Each wrapper turns its SQLite arguments into a Value or
 * text, calls the shared function and hands the result back. Numbers arrive as a pair of
 * arguments, the value and its places, which is how the translator writes them. The wrappers keep
 * no state between calls.
 */
#include "platform/files/expr/SqlFunctions.h"

#include "platform/files/expr/Functions.h"
#include "platform/rt/Text.h"

#include <sqlite3.h>

namespace files::expr {

namespace {

QString textOf(sqlite3_value *v)
{
    // The text must be fetched before its byte count, since this call may convert the value and
    // the count has to describe the UTF-8 form. SQL NULL yields a null pointer and so an empty
    // string.
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return text ? QString::fromUtf8(text, sqlite3_value_bytes(v)) : QString();
}

// A number argument: whole units of 10^-places, or text read as a number when
// places is negative.
Value numberOf(sqlite3_value *v, int places)
{
    // With places 2, the integer 1250 is read as 12.50. With places -1, an integer is taken at
    // face value. Anything that is not an integer, such as a double returned by resultDecimal, is
    // read through its text even when places is 0 or more.
    if (places >= 0 && sqlite3_value_type(v) == SQLITE_INTEGER)
        return Value::number(rt::Decimal::fromUnits(sqlite3_value_int64(v), places));
    if (sqlite3_value_type(v) == SQLITE_INTEGER)
        return Value::number(rt::Decimal(sqlite3_value_int64(v)));
    return Value::number(Value::numberFromText(textOf(v)));
}

void resultText(sqlite3_context *context, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLite has to copy the bytes here, because utf8 ends with this function.
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void upperFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    resultText(context, rt::upper(textOf(argv[0])));
}

void unaccentFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    resultText(context, rt::baseLetters(textOf(argv[0])));
}

void numtextFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    resultText(context, numberOf(argv[0], sqlite3_value_int(argv[1])).toText());
}

// trev_right(text, k or NULL, declared width): the field as its buffer holds it
// (blank-padded to its width), then the runtime's RIGHT.
void rightFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    QString text = textOf(argv[0]);
    const int width = sqlite3_value_int(argv[2]);
    // "AB" from a column of width 5 gets three blanks before RIGHT sees it. A width of 0, used for
    // text that has no declared width, adds nothing.
    if (width > text.size())
        text += QString(width - text.size(), u' ');
    const Value s = Value::string(text);
    // NULL is how the translator marks an omitted count, so it selects the one-argument form of
    // RIGHT instead of being read as 0.
    const QString result = sqlite3_value_type(argv[1]) == SQLITE_NULL
                               ? functions::right(s)
                               : functions::right(s, sqlite3_value_int(argv[1]));
    resultText(context, rt::clip(result));
}

void instringFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    sqlite3_result_int(
        context, functions::instring(Value::string(textOf(argv[0])), Value::string(textOf(argv[1])),
                                     sqlite3_value_int(argv[2]), sqlite3_value_int(argv[3])));
}

void matchFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    sqlite3_result_int(context,
                       functions::match(Value::string(textOf(argv[0])),
                                        Value::string(textOf(argv[1])), sqlite3_value_int(argv[2]))
                           ? 1
                           : 0);
}

// Returns an INTEGER whenever the value fits 64 bits, so that an enclosing function can read it
// exactly through numberOf. Larger values fall back to a double rather than letting the exception
// escape into SQLite's C code.
void resultDecimal(sqlite3_context *context, const rt::Decimal &value)
{
    try {
        sqlite3_result_int64(context, value.toInt64());
    } catch (const rt::DecimalOverflow &) {
        sqlite3_result_double(context, value.toDouble());
    }
}

void intFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    resultDecimal(context, functions::integer(numberOf(argv[0], sqlite3_value_int(argv[1]))));
}

void monthFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    sqlite3_result_int(context, functions::month(numberOf(argv[0], sqlite3_value_int(argv[1]))));
}

void dayFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    sqlite3_result_int(context,
                       functions::dayOfMonth(numberOf(argv[0], sqlite3_value_int(argv[1]))));
}

void yearFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    sqlite3_result_int(context, functions::year(numberOf(argv[0], sqlite3_value_int(argv[1]))));
}

void ncmpFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    // NULL stands for an overflowing value, which compares with nothing.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The result is compared with 0 by the surrounding SQL, as in "trev_ncmp(a, 2, b, -1) <= 0".
    // Each side has its own places, so a column in hundredths can be compared with decimal text.
    const Value a = numberOf(argv[0], sqlite3_value_int(argv[1]));
    const Value b = numberOf(argv[2], sqlite3_value_int(argv[3]));
    sqlite3_result_int(context, Value::compare(a, b));
}

// Sizes are byte counts and are passed on explicitly. Texts that differ only in case come out
// equal, so they sort together and match under this collation.
int upperCollation(void *, int aSize, const void *a, int bSize, const void *b)
{
    const QString x = rt::upper(QString::fromUtf8(static_cast<const char *>(a), aSize));
    const QString y = rt::upper(QString::fromUtf8(static_cast<const char *>(b), bSize));
    return rt::compareText(x, y);
}

} // namespace

int SqlFunctions::registerAll(sqlite3 *db)
{
    struct Entry
    {
        const char *name;
        int args;
        void (*function)(sqlite3_context *, int, sqlite3_value **);
    };
    // Names and argument counts must agree with the SQL the translator writes, because SQLite
    // rejects a call with a different number of arguments.
    static const Entry entries[] = {
        {"trev_upper", 1, upperFunction},       {"trev_unaccent", 1, unaccentFunction},
        {"trev_numtext", 2, numtextFunction},   {"trev_right", 3, rightFunction},
        {"trev_instring", 4, instringFunction}, {"trev_match", 3, matchFunction},
        {"trev_int", 2, intFunction},           {"trev_month", 2, monthFunction},
        {"trev_day", 2, dayFunction},           {"trev_year", 2, yearFunction},
        {"trev_ncmp", 4, ncmpFunction},
    };
    for (const Entry &entry : entries) {
        // SQLITE_DETERMINISTIC lets SQLite reuse a result for equal arguments, so a function added
        // to the table must depend on its arguments alone.
        const int rc = sqlite3_create_function_v2(
            db, entry.name, entry.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
            nullptr, entry.function, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return rc;
    }
    // Functions and collations have separate namespaces, so sharing the name trev_upper causes no
    // clash.
    return sqlite3_create_collation_v2(db, "trev_upper", SQLITE_UTF8, nullptr, upperCollation,
                                       nullptr);
}

} // namespace files::expr
