/*
 * Converts filter values between numbers and text and settles their truth and order.
 * leadingNumber() cuts the numeric start out of a string; numberFromText() and overflowsAsNumber()
 * both go through it, so they judge the same digits. A number that does not fit a Decimal reads as
 * 0, and the second of the two tells that case from a real 0.
 */
#include "platform/files/expr/Value.h"

#include "platform/rt/Text.h"

namespace files::expr {

Value Value::number(const rt::Decimal &number)
{
    Value v;
    v.m_kind = Kind::Number;
    v.m_number = number;
    return v;
}

Value Value::overflow()
{
    Value v;
    v.m_overflow = true;
    return v;
}

Value Value::string(const QString &text)
{
    Value v;
    v.m_kind = Kind::String;
    v.m_text = text;
    return v;
}

rt::Decimal Value::toNumber() const
{
    return isNumber() ? m_number : numberFromText(m_text);
}

QString Value::toText() const
{
    return isString() ? m_text : textFromNumber(m_number);
}

bool Value::isTrue() const
{
    if (isNumber())
        return !m_overflow && !m_number.isZero();
    return !rt::clip(m_text).isEmpty();
}

// The kinds decide the comparison: the strings "10" and "9" compare as text, while the string "10"
// and the number 9 compare as numbers, so a string with no leading number equals 0.
int Value::compare(const Value &a, const Value &b)
{
    if (a.isString() && b.isString())
        return rt::compareText(a.m_text, b.m_text);
    auto order = a.toNumber() <=> b.toNumber();
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

namespace {

// The longest leading part of the text of the form [sign]digits[.digits]; empty when it
// has no digit.
QString leadingNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Longest leading part of the form [sign]digits[.digits].
    int end = 0;
    const int n = trimmed.size();
    if (end < n && (trimmed[end] == u'-' || trimmed[end] == u'+'))
        ++end;
    int digits = 0;
    // The test for codes below 128 is needed because isDigit() also accepts the decimal digits of
    // other scripts.
    while (end < n && trimmed[end].isDigit() && trimmed[end].unicode() < 128) {
        ++end;
        ++digits;
    }
    if (end < n && trimmed[end] == u'.') {
        int fraction = end + 1;
        while (fraction < n && trimmed[fraction].isDigit() && trimmed[fraction].unicode() < 128)
            ++fraction;
        // A point counts when a digit stands on either side: ".5" and "5." are taken, a lone "."
        // is not.
        if (fraction > end + 1 || digits > 0) {
            digits += fraction - end - 1;
            end = fraction;
        }
    }
    if (digits == 0)
        return {};
    QString number = trimmed.left(end);
    if (number.endsWith(u'.'))
        number.chop(1);
    return number;
}

} // namespace

rt::Decimal Value::numberFromText(const QString &text)
{
    const QString number = leadingNumber(text);
    if (number.isEmpty())
        return rt::Decimal(0);
    try {
        return rt::Decimal::parse(number).value_or(rt::Decimal(0));
    } catch (const rt::DecimalOverflow &) {
        return rt::Decimal(0);
    }
}

bool Value::overflowsAsNumber(const QString &text)
{
    const QString number = leadingNumber(text);
    if (number.isEmpty())
        return false;
    try {
        return !rt::Decimal::parse(number).has_value();
    } catch (const rt::DecimalOverflow &) {
        return true;
    }
}

QString Value::textFromNumber(const rt::Decimal &number)
{
    QString text = number.toString();
    // Zeros are cut only after a point: "1.50" becomes "1.5" and "2.00" becomes "2", but "100"
    // must stay whole.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    if (text == u"-0")
        text = QStringLiteral("0");
    return text;
}

} // namespace files::expr
