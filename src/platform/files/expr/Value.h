#pragma once

#include "platform/rt/Decimal.h"

#include <QString>

namespace files::expr {

// A value of the filter language: an exact number (dates are day numbers) or a
// string. Conversions follow the runtime: a string used as a number is read as one,
// a number used as a string is its plain text.
class Value
{
public:
    enum class Kind
    {
        Number,
        String
    };

    Value() = default;
    static Value number(const rt::Decimal &number);
    static Value string(const QString &text);
    static Value boolean(bool truth) { return number(truth ? 1 : 0); }
    // The result of arithmetic too large for a Decimal: it reads as 0 but is never
    // true and never equal to, less or greater than anything.
    static Value overflow();

    bool isOverflow() const { return m_overflow; }

    Kind kind() const { return m_kind; }
    bool isNumber() const { return m_kind == Kind::Number; }
    bool isString() const { return m_kind == Kind::String; }

    rt::Decimal toNumber() const;
    QString toText() const;
    // As a condition: a number is true when not 0, a string when not blank.
    bool isTrue() const;

    // The runtime's comparison: two strings compare as text with trailing blanks
    // ignored; anything else compares as numbers. Returns <0, 0, >0.
    static int compare(const Value &a, const Value &b);

    // Reads text as a number: blanks around it ignored, the longest leading part
    // that is a number taken, 0 when there is none.
    static rt::Decimal numberFromText(const QString &text);
    // Whether the number the text begins with does not fit (it would read as 0).
    static bool overflowsAsNumber(const QString &text);
    // Plain text of a number: no trailing zeros after the point, no grouping.
    static QString textFromNumber(const rt::Decimal &number);

private:
    Kind m_kind = Kind::Number;
    rt::Decimal m_number;
    QString m_text;
    bool m_overflow = false;
};

} // namespace files::expr
