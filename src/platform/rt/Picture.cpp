/*
 * Turns picture strings such as "@n12.2" or "@d6" into formatting rules and applies them both
 * ways, from a stored value to display text and from typed text back to a value. parse() fills the
 * fields once; the format() overloads then pick a formatter by m_kind, and deformatText() picks
 * the matching reader. Dates travel as day numbers and times as hundredths of a second since
 * midnight, and empty input gives 0 for both. A number or pattern value that does not fit becomes
 * overflowText(), while typed text that cannot be used gives nullopt.
 */
#include "platform/rt/Picture.h"

#include "platform/rt/DayDate.h"

#include <QDate>
#include <array>
#include <vector>

namespace rt {
namespace {

// Both tables are in lower case because deformatDate() lowers the typed text before it compares.
// The index is the month minus one.
const std::array<const char *, 12> monthAbbreviations = {"jan", "fev", "mar", "abr", "mai", "jun",
                                                         "jul", "ago", "set", "out", "nov", "dez"};
const std::array<const char *, 12> monthNames = {"janeiro",  "fevereiro", "março",    "abril",
                                                 "maio",     "junho",     "julho",    "agosto",
                                                 "setembro", "outubro",   "novembro", "dezembro"};

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Reads a run of digits at `pos`; -1 when there is none.
int readNumber(QStringView text, qsizetype &pos)
{
    int value = -1;
    while (pos < text.size() && isDigit(text[pos])) {
        value = (value < 0 ? 0 : value * 10) + (text[pos].unicode() - '0');
        // Stops before int can overflow: the largest value let through is 100000000, and ten times
        // that plus 9 still fits. `pos` then stays on the digit that went over, so parse() also
        // sees unread text.
        if (value > 100000000)
            return -1;
        ++pos;
    }
    return value;
}

// A null QChar means that `c` is no separator, which parse() uses to leave its default in place.
// The underscore stands for a blank, since parse() trims real blanks off the ends of a picture.
QChar separatorFor(QChar c)
{
    switch (c.toLatin1()) {
    case '.':
        return QLatin1Char('.');
    case '-':
        return QLatin1Char('-');
    case '_':
        return QLatin1Char(' ');
    case ',':
        return QLatin1Char(',');
    default:
        return QChar();
    }
}

QString digitsOf(int v, int count)
{
    // `count` may be at most 4, the size of this buffer. Digits are filled from the right, so 7
    // with count 2 gives "07", and higher digits that do not fit are dropped.
    QChar out[4];
    for (int i = count - 1; i >= 0; --i, v /= 10)
        out[i] = QLatin1Char(char('0' + v % 10));
    return QString(out, count);
}

QString twoDigits(int v)
{
    return digitsOf(v, 2);
}

QString fourDigits(int v)
{
    return digitsOf(v, 4);
}

// Text with the digits of a non-negative whole number, or nullopt when the
// text has anything but digits and blanks.
std::optional<QString> digitsOnly(QStringView text, QStringView allowedPunctuation)
{
    QString digits;
    for (QChar c : text) {
        // Punctuation is accepted wherever it stands; its place in the pattern is not compared.
        if (isDigit(c))
            digits.append(c);
        else if (c != QLatin1Char(' ') && !allowedPunctuation.contains(c))
            return std::nullopt;
    }
    return digits;
}

// Goes by how many digits were typed, not by the value: "49" gives 2049 and "50" gives 1950, while
// "0050" stays the year 50.
int expandYear(int year, int digits)
{
    if (digits > 2)
        return year;
    return year < 50 ? 2000 + year : 1900 + year;
}

// Field orders of the numeric date styles.
enum class Order
{
    DMY,
    MDY,
    YMD,
    MY,
    YM
};

// Tells deformatDate() in which order to read typed fields, and must agree with the order in which
// formatDate() writes each style. Styles 5 to 8, 17 and 18 fall to the default, day first.
Order orderOf(int style)
{
    switch (style) {
    case 1:
    case 2:
    case 3:
    case 4:
        return Order::MDY;
    case 9:
    case 10:
    case 11:
    case 12:
        return Order::YMD;
    case 13:
    case 14:
        return Order::MY;
    case 15:
    case 16:
        return Order::YM;
    default:
        return Order::DMY;
    }
}

} // namespace

// Reads the picture from left to right with `pos` on the next unread character, and accepts it
// only when everything has been used. The leading '@' is optional and the letter may be in either
// case. m_kind is set only after the checks of its branch have passed, and a malformed picture
// gives a default-constructed Picture.
Picture Picture::parse(QStringView text)
{
    Picture p;
    p.m_text = text.toString();
    QStringView body = text.trimmed();
    if (body.startsWith(QLatin1Char('@')))
        body = body.mid(1);
    if (body.isEmpty())
        return p;
    const char letter = body[0].toLower().toLatin1();
    qsizetype pos = 1;

    // Takes an optional final 'b', which asks for blanks instead of zero, and then requires the
    // end of the picture. The flag may be set on a picture that is then refused, which does no
    // harm because the caller drops `p`.
    auto endsAt = [&](qsizetype at) {
        if (at < body.size() && body[at].toLower() == QLatin1Char('b')) {
            p.m_blankWhenZero = true;
            ++at;
        }
        return at == body.size();
    };

    switch (letter) {
    case 's': {
        int width = readNumber(body, pos);
        // A bare "@s" has no number and gets width 0, which formatString() and deformatText() take
        // as no limit.
        if (width < 0)
            width = 0;
        if (pos != body.size())
            return Picture{};
        p.m_width = width;
        p.m_kind = Kind::String;
        return p;
    }
    case 'p': {
        // The size test matters for a lone "p", whose first character would otherwise count as its
        // closing one as well.
        if (body.size() < 2 || body.back().toLower() != QLatin1Char('p'))
            return Picture{};
        p.m_pattern = body.mid(1, body.size() - 2).toString();
        // "@p###.###.###-##p" gives width 14, punctuation included, and 11 pattern digits.
        p.m_width = int(p.m_pattern.size());
        for (QChar c : p.m_pattern)
            if (c == QLatin1Char('#') || c == QLatin1Char('<'))
                ++p.m_patternDigits;
        if (p.m_patternDigits == 0)
            return Picture{};
        p.m_kind = Kind::Pattern;
        return p;
    }
    case 'd':
    case 't': {
        const int style = readNumber(body, pos);
        const int lastStyle = letter == 'd' ? 18 : 8;
        if (style < 1 || style > lastStyle)
            return Picture{};
        p.m_style = style;
        p.m_separator = letter == 'd' ? QLatin1Char('/') : QLatin1Char(':');
        // An optional separator after the style replaces the default, so "@d6-" writes 28-12-2024
        // where "@d6" writes 28/12/2024.
        if (pos < body.size() && !separatorFor(body[pos]).isNull()) {
            p.m_separator = separatorFor(body[pos]);
            ++pos;
        }
        if (!endsAt(pos))
            return Picture{};
        p.m_kind = letter == 'd' ? Kind::Date : Kind::Time;
        // The width is that of any formatted value.
        p.m_width = int(letter == 'd' ? p.formatDate(makeDate(12, 28, 2024)).size()
                                      : p.formatTime(23 * 360000 + 59 * 6000 + 59 * 100).size());
        return p;
    }
    case 'n': {
        // m_minus decides whether deformatNumber() accepts a negative entry; formatNumber() shows
        // the sign in either case.
        if (pos < body.size() && body[pos] == QLatin1Char('-')) {
            p.m_minus = true;
            ++pos;
        }
        // Read before the width, so in "@n010.2" the first zero asks for zero fill and the width
        // is 10.
        if (pos < body.size() && (body[pos] == QLatin1Char('0') || body[pos] == QLatin1Char('_'))) {
            p.m_fill = body[pos] == QLatin1Char('0') ? Fill::Zeros : Fill::Blanks;
            ++pos;
        }
        // The width covers the whole output, with sign, group marks and decimal mark.
        const int width = readNumber(body, pos);
        if (width < 1 || width > 64)
            return Picture{};
        p.m_width = width;
        auto isGroup = [](QChar c) {
            return c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char('_') ||
                   c == QLatin1Char('-');
        };
        auto isDecimalMark = [](QChar c) { return c == QLatin1Char('.') || c == QLatin1Char('`'); };
        auto digitAt = [&](qsizetype at) { return at < body.size() && isDigit(body[at]); };
        bool explicitGroup = false;
        // Two marks in a row before a digit are a group mark and a decimal mark: "@n12.`2" groups
        // with '.' and uses ',' for the decimals.
        if (pos + 1 < body.size() && isGroup(body[pos]) && isDecimalMark(body[pos + 1]) &&
            digitAt(pos + 2)) {
            p.m_group = body[pos] == QLatin1Char('_') ? QLatin1Char(' ') : body[pos];
            explicitGroup = true;
            ++pos;
        } else if (pos < body.size() && body[pos] != QLatin1Char('-') && isGroup(body[pos]) &&
                   !digitAt(pos + 1)) {
            p.m_group = body[pos] == QLatin1Char('_') ? QLatin1Char(' ') : body[pos];
            explicitGroup = true;
            ++pos;
        }
        // A mark directly before a digit opens the decimals, so the '.' in "@n12.2" is no group
        // mark, while in "@n12." it is one. A backquote stands for a decimal comma.
        if (pos < body.size() && isDecimalMark(body[pos]) && digitAt(pos + 1)) {
            p.m_decimal = body[pos] == QLatin1Char('`') ? QLatin1Char(',') : QLatin1Char('.');
            ++pos;
            p.m_places = readNumber(body, pos);
            if (p.m_places > 30 || p.m_places >= width)
                return Picture{};
        }
        if (pos < body.size() && body[pos] == QLatin1Char('-')) {
            p.m_minus = true;
            p.m_trailingMinus = true;
            ++pos;
        }
        if (!endsAt(pos))
            return Picture{};
        // Without a group mark of its own, an unfilled picture groups with the opposite of its
        // decimal mark. Filled pictures get no default, so zero fill is not mixed with group marks
        // nobody asked for.
        if (!explicitGroup && p.m_fill == Fill::None)
            p.m_group = p.m_decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
        p.m_kind = Kind::Number;
        return p;
    }
    default:
        return p;
    }
}

// Dates and times are formatted straight from the integer; other kinds go through Decimal and
// format().
QString Picture::formatInteger(long long value) const
{
    switch (m_kind) {
    case Kind::Date:
        return formatDate(value);
    case Kind::Time:
        return formatTime(value);
    default:
        return format(Decimal(value));
    }
}

QString Picture::format(const Decimal &value) const
{
    switch (m_kind) {
    case Kind::Number:
        return formatNumber(value);
    case Kind::Date:
    case Kind::Time: {
        long long whole = 0;
        // A value beyond 64 bits cannot be a day or a time, so it shows as blank, as other
        // out-of-range dates and times do.
        try {
            whole = value.toInt64();
        } catch (const DecimalOverflow &) {
            return blankText();
        }
        return m_kind == Kind::Date ? formatDate(whole) : formatTime(whole);
    }
    case Kind::Pattern:
        // A pattern has no place for a sign, so a negative value is shown as not fitting rather
        // than without its minus.
        if (value.isNegative())
            return overflowText();
        return formatPattern(value.truncated().toString());
    case Kind::String:
        return formatString(value.toString());
    case Kind::Invalid:
        break;
    }
    return value.toString();
}

QString Picture::format(const QString &text) const
{
    switch (m_kind) {
    case Kind::String:
        return formatString(text);
    case Kind::Pattern: {
        if (text.trimmed().isEmpty())
            return blankText();
        // Only the digits count here, so text that already carries the pattern's punctuation can
        // be formatted again with the same result.
        QString digits;
        for (QChar c : text)
            if (isDigit(c))
                digits.append(c);
        return formatPattern(digits);
    }
    case Kind::Invalid:
        return text;
    default:
        // Text that is no number is formatted as Decimal() rather than reported; callers that must
        // tell the two apart use the deformat methods.
        return format(Decimal::parse(text).value_or(Decimal()));
    }
}

// Widens a copy of the picture one column at a time until the number fits, taking a leading '#' as
// the sign that it did not. With width 5 and group mark ',', 123456 needs 7 characters, so two
// steps lead to "123,456".
QString Picture::formatWhole(const Decimal &value) const
{
    if (m_kind != Kind::Number)
        return format(value);
    Picture wider = *this;
    QString text = wider.formatNumber(value);
    // A DECIMAL holds at most 31 digits with its separators and sign.
    while (text.startsWith(QLatin1Char('#')) && wider.m_width < 64) {
        ++wider.m_width;
        text = wider.formatNumber(value);
    }
    return text;
}

QString Picture::formatString(const QString &text) const
{
    if (m_width == 0)
        return text;
    // The last argument cuts longer text: with width 5, "abcdefg" becomes "abcde" and "ab" gets
    // three blanks after it.
    return text.leftJustified(m_width, QLatin1Char(' '), true);
}

QString Picture::formatNumber(const Decimal &value) const
{
    Decimal shown;
    try {
        shown = value.rounded(m_places);
    } catch (const DecimalOverflow &) {
        return overflowText();
    }
    // Tested after rounding, so 0.004 with two places counts as zero and is blanked.
    if (m_blankWhenZero && shown.isZero())
        return blankText();
    QString digits = shown.toString();
    const bool negative = digits.startsWith(QLatin1Char('-'));
    if (negative)
        digits.remove(0, 1);
    // Relies on the rounded value being written with exactly m_places decimals and one mark:
    // "1234.50" with two places splits into "1234" and "50".
    QString whole = m_places > 0 ? digits.left(digits.size() - m_places - 1) : digits;
    const QString fraction = m_places > 0 ? digits.right(m_places) : QString();
    if (!m_group.isNull()) {
        // Works from the right so that the positions still to come do not shift: 1234567 becomes
        // "1234,567" at 4 and then "1,234,567" at 1.
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, m_group);
    }
    QString body = whole;
    if (m_places > 0) {
        body.append(m_decimal);
        body.append(fraction);
    }
    // A negative value always shows its sign: losing it would show a wrong number.
    const qsizetype signWidth = negative ? 1 : 0;
    if (body.size() + signWidth > m_width)
        return overflowText();
    // Zeros leave one column for the sign: -12 in width 8 is filled to "0000012" and then becomes
    // "-0000012".
    if (m_fill == Fill::Zeros)
        body = body.rightJustified(m_width - signWidth, QLatin1Char('0'));
    if (negative)
        body = m_trailingMinus ? body + QLatin1Char('-') : QLatin1Char('-') + body;
    return body.rightJustified(m_width, QLatin1Char(' '));
}

QString Picture::formatDate(long long day) const
{
    // Day 0 stands for no date. The upper bound keeps the cast to int32_t below from changing the
    // value.
    if (day <= 0 || day > INT32_MAX)
        return blankText();
    const QDate date = toQDate(int32_t(day));
    if (!date.isValid())
        return blankText();
    const QString sep = m_separator;
    const QString dd = twoDigits(date.day());
    const QString mm = twoDigits(date.month());
    const QString yy = twoDigits(date.year() % 100);
    const QString yyyy = fourDigits(date.year());
    const auto mmm = [&date] {
        return QString::fromLatin1(monthAbbreviations[size_t(date.month() - 1)]);
    };
    // UTF-8 is needed for "março"; the abbreviations are plain ASCII.
    const auto month = [&date] { return QString::fromUtf8(monthNames[size_t(date.month() - 1)]); };
    switch (m_style) {
    case 1:
        return mm + sep + dd + sep + yy;
    case 2:
        return mm + sep + dd + sep + yyyy;
    case 3:
        return mmm() + QLatin1Char(' ') + dd + QLatin1Char(',') + yyyy;
    case 4:
        return month() + QLatin1Char(' ') + dd + QLatin1String(", ") + yyyy;
    case 5:
        return dd + sep + mm + sep + yy;
    case 7:
        return dd + QLatin1Char(' ') + mmm() + QLatin1Char(' ') + yy;
    case 8:
        return dd + QLatin1Char(' ') + mmm() + QLatin1Char(' ') + yyyy;
    case 9:
        return yy + sep + mm + sep + dd;
    case 10:
        return yyyy + sep + mm + sep + dd;
    case 11:
        return yy + mm + dd;
    case 12:
        return yyyy + mm + dd;
    case 13:
        return mm + sep + yy;
    case 14:
        return mm + sep + yyyy;
    case 15:
        return yy + sep + mm;
    case 16:
        return yyyy + sep + mm;
    case 18:
        // The day has no leading zero in this style: "5 de março de 2024".
        return QString::number(date.day()) + QLatin1String(" de ") + month() +
               QLatin1String(" de ") + yyyy;
    default: // 6 and 17, the short form
        return dd + sep + mm + sep + yyyy;
    }
}

QString Picture::formatTime(long long time) const
{
    // Midnight is 0 and normally shows as 00:00; only a picture with the 'b' flag turns it into
    // blanks.
    if (time < 0 || time >= ticksPerDay || (time == 0 && m_blankWhenZero))
        return blankText();
    const int seconds = int(time / 100);
    const int hours = seconds / 3600;
    const int minutes = seconds / 60 % 60;
    const QString sep = m_separator;
    const QString hh = twoDigits(hours);
    // Hour 0 and hour 12 both show as 12, and hour 13 as 01. For example 4530000 is 45300 seconds,
    // which is 12:35PM in style 3.
    const QString h12 = twoDigits(hours % 12 == 0 ? 12 : hours % 12);
    const QString mm = twoDigits(minutes);
    const QString ss = twoDigits(seconds % 60);
    const QString suffix = hours < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    switch (m_style) {
    case 2:
        return hh + mm;
    case 3:
        return h12 + sep + mm + suffix;
    case 4:
    case 8:
        return hh + sep + mm + sep + ss;
    case 5:
        return hh + mm + ss;
    case 6:
        return h12 + sep + mm + sep + ss + suffix;
    default: // 1 and 7
        return hh + sep + mm;
    }
}

QString Picture::formatPattern(const QString &digits) const
{
    QString value = digits;
    // Leading zeros are dropped only while the value is too long, so a longer text still fits when
    // its surplus digits are zeros.
    while (value.size() > m_patternDigits && value.startsWith(QLatin1Char('0')))
        value.remove(0, 1);
    if (value.size() > m_patternDigits)
        return overflowText();
    // From here the value has exactly one digit for each '#' and '<' that parse() counted, so
    // `next` cannot run past its end.
    value = value.rightJustified(m_patternDigits, QLatin1Char('0'));
    QString out;
    out.reserve(m_pattern.size());
    qsizetype next = 0;
    bool leading = true;
    for (QChar c : m_pattern) {
        if (c == QLatin1Char('#') || c == QLatin1Char('<')) {
            const QChar digit = value[next++];
            if (digit != QLatin1Char('0'))
                leading = false;
            // '<' shows a leading zero as a blank, '#' always shows its digit. Pattern "<#/##/##"
            // with 10224 is padded to 010224 and gives " 1/02/24".
            out.append(c == QLatin1Char('<') && leading ? QLatin1Char(' ') : digit);
        } else {
            out.append(c);
        }
    }
    return out;
}

std::optional<Decimal> Picture::deformatNumber(QStringView text) const
{
    if (m_kind == Kind::Pattern) {
        const auto digits = deformatText(text);
        if (!digits)
            return std::nullopt;
        // An emptied pattern field is read as zero, as an emptied number field is.
        return Decimal::parse(digits->isEmpty() ? QStringLiteral("0") : *digits);
    }
    if (m_kind != Kind::Number)
        return std::nullopt;
    QString s = text.trimmed().toString();
    if (s.isEmpty())
        return Decimal();
    bool negative = false;
    // One sign is taken off, in front or behind, whatever side the picture writes it on. Another
    // '-' left over fails the digit check below, unless it is the group mark.
    if (s.startsWith(QLatin1Char('-')) || s.endsWith(QLatin1Char('-'))) {
        negative = true;
        s = s.startsWith(QLatin1Char('-')) ? s.mid(1) : s.chopped(1);
    } else if (s.startsWith(QLatin1Char('+'))) {
        s = s.mid(1);
    }
    s = s.trimmed();
    if (negative && !m_minus)
        return std::nullopt;

    // Find the decimal mark. Besides the picture's own mark, the other of '.' and
    // ',' is taken as one when the picture does not group with it, so "12,5" and
    // "12.5" both work whatever convention the user types.
    const QChar group = m_group;
    qsizetype markAt = -1;
    const QChar dot = QLatin1Char('.');
    const QChar comma = QLatin1Char(',');
    const QChar other = m_decimal == dot ? comma : dot;
    if (m_decimal != group && s.contains(m_decimal)) {
        if (s.count(m_decimal) > 1)
            return std::nullopt;
        markAt = s.indexOf(m_decimal);
    } else if (other != group && s.contains(other)) {
        if (s.count(other) > 1)
            return std::nullopt;
        markAt = s.indexOf(other);
    } else if (m_decimal == group && s.contains(group)) {
        // Same character for both: the last one is the mark when no more
        // digits follow it than the picture has places.
        const qsizetype last = s.lastIndexOf(group);
        // With '.' for both and two places, "1.234.56" has two digits after the last mark and
        // gives 1234.56, while "1.234" has three and gives 1234.
        if (s.size() - last - 1 <= m_places)
            markAt = last;
    } else if (!group.isNull() && s.count(group) == 1 && m_places > 0) {
        // A single separator not followed by a group of three was meant as the mark.
        const qsizetype at = s.indexOf(group);
        // With group ',' and two places, "12,5" is read as 12.5 but "1,234" as 1234.
        if (s.size() - at - 1 != 3)
            markAt = at;
    }
    QString whole = markAt >= 0 ? s.left(markAt) : s;
    const QString fraction = markAt >= 0 ? s.mid(markAt + 1) : QString();
    // Group marks are removed wherever they stand in the whole part; in the fraction they fail the
    // digit check.
    if (!group.isNull())
        whole.remove(group);
    for (QChar c : whole + fraction)
        if (!isDigit(c))
            return std::nullopt;
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    // Rebuilt with '.' as the mark and a zero for a missing whole part, so ",5" is parsed as
    // "0.5".
    const QString plain = (negative ? QStringLiteral("-") : QString()) +
                          (whole.isEmpty() ? QStringLiteral("0") : whole) +
                          (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction);
    const auto value = Decimal::parse(plain);
    if (!value)
        return std::nullopt;
    Decimal result;
    try {
        result = value->rounded(m_places);
    } catch (const DecimalOverflow &) {
        return std::nullopt;
    }
    // Refuse what the picture could not show again.
    Picture shown = *this;
    // Otherwise a zero would come back as blankText() and its width in digits would not be tested.
    shown.m_blankWhenZero = false;
    if (shown.formatNumber(result).startsWith(QLatin1Char('#')))
        return std::nullopt;
    return result;
}

// Splits the text into number and month-name fields, puts them in the picture's order and checks
// the result against the calendar. Empty text gives 0, which formatDate() shows as blank.
// Separators are interchangeable, so "28-12-2024" is accepted by a picture that writes slashes.
std::optional<int32_t> Picture::deformatDate(QStringView text) const
{
    if (m_kind != Kind::Date)
        return std::nullopt;
    const QString s = text.trimmed().toString().toLower();
    if (s.isEmpty())
        return 0;
    const Order order = orderOf(m_style);

    // Fields of the text: numbers, and month names or abbreviations.
    struct Field
    {
        int value;
        int digits;
        bool isMonthName;
    };
    std::vector<Field> fields;
    qsizetype pos = 0;
    while (pos < s.size()) {
        if (isDigit(s[pos])) {
            const qsizetype start = pos;
            // An eight-digit date is at most 99999999, which stays under readNumber()'s limit.
            const int value = readNumber(s, pos);
            if (value < 0)
                return std::nullopt;
            fields.push_back({value, int(pos - start), false});
        } else if (s[pos].isLetter()) {
            const qsizetype start = pos;
            while (pos < s.size() && s[pos].isLetter())
                ++pos;
            const QString word = s.mid(start, pos - start);
            // Skipped so that text written by style 18, such as "5 de março de 2024", can be read
            // back.
            if (word == QLatin1String("de"))
                continue;
            int month = 0;
            for (int m = 0; m < 12 && month == 0; ++m)
                if (word == QString::fromUtf8(monthNames[size_t(m)]) ||
                    word == QLatin1String(monthAbbreviations[size_t(m)]))
                    month = m + 1;
            if (month == 0)
                return std::nullopt;
            // Two digits are recorded for a name, so that it is not taken for a four-digit year.
            fields.push_back({month, 2, true});
        } else if (QStringView(u"/-., ").contains(s[pos])) {
            ++pos;
        } else {
            return std::nullopt;
        }
    }

    // Styles without a day leave this at 1, so they yield the first of the month.
    int day = 1;
    int month = 0;
    int year = 0;
    int yearDigits = 4;
    const bool withDay = order != Order::MY && order != Order::YM;
    if (fields.size() == 1 && !fields[0].isMonthName) {
        // Digits only: split them by the picture's order.
        const QString digits = s;
        // What is left after day and month must be the year: "28122024" leaves 4 digits and
        // "281224" leaves 2, while "2812" leaves none and is refused.
        const int yearLength = int(digits.size()) - (withDay ? 4 : 2);
        if (yearLength != 2 && yearLength != 4)
            return std::nullopt;
        yearDigits = yearLength;
        auto take = [&digits](qsizetype from, qsizetype n) { return digits.mid(from, n).toInt(); };
        switch (order) {
        case Order::DMY:
            day = take(0, 2), month = take(2, 2), year = take(4, yearLength);
            break;
        case Order::MDY:
            month = take(0, 2), day = take(2, 2), year = take(4, yearLength);
            break;
        case Order::YMD:
            year = take(0, yearLength), month = take(yearLength, 2), day = take(yearLength + 2, 2);
            break;
        case Order::MY:
            month = take(0, 2), year = take(2, yearLength);
            break;
        case Order::YM:
            year = take(0, yearLength), month = take(yearLength, 2);
            break;
        }
    } else {
        if (fields.size() != (withDay ? 3u : 2u))
            return std::nullopt;
        std::vector<Field> f = fields;
        // A four-digit first number is a year whatever the picture's order.
        Order fieldOrder = order;
        // "2024-12-28" is thus read correctly under a day-first picture. The name swaps below then
        // do not apply, since they test for the other two orders.
        if (withDay && f[0].digits == 4 && !f[0].isMonthName)
            fieldOrder = Order::YMD;
        // A month written as a name fixes which field is the month.
        if (withDay && f[0].isMonthName && fieldOrder == Order::DMY)
            std::swap(f[0], f[1]);
        // "28 dez 2024" under a month-first picture is turned round to month, day, year.
        if (withDay && f[1].isMonthName && fieldOrder == Order::MDY)
            std::swap(f[0], f[1]);
        switch (fieldOrder) {
        case Order::DMY:
            day = f[0].value, month = f[1].value, year = f[2].value, yearDigits = f[2].digits;
            break;
        case Order::MDY:
            month = f[0].value, day = f[1].value, year = f[2].value, yearDigits = f[2].digits;
            break;
        case Order::YMD:
            year = f[0].value, yearDigits = f[0].digits, month = f[1].value, day = f[2].value;
            break;
        case Order::MY:
            month = f[0].value, year = f[1].value, yearDigits = f[1].digits;
            break;
        case Order::YM:
            year = f[0].value, yearDigits = f[0].digits, month = f[1].value;
            break;
        }
    }
    year = expandYear(year, yearDigits);
    // Refuses days the calendar does not have, such as 31 February, after the year has been
    // expanded, because leap years depend on it.
    if (!QDate::isValid(year, month, day))
        return std::nullopt;
    const int32_t number = fromQDate(QDate(year, month, day));
    // 0 already stands for an empty date, so a real date must not return it.
    if (number == 0)
        return std::nullopt;
    return number;
}

// Reads one to three parts, taking missing minutes and seconds as 0, so "9" means 09:00. Empty
// text gives 0, the same value as midnight.
std::optional<int32_t> Picture::deformatTime(QStringView text) const
{
    if (m_kind != Kind::Time)
        return std::nullopt;
    QString s = text.trimmed().toString().toUpper();
    if (s.isEmpty())
        return 0;
    int half = 0; // 1 AM, 2 PM
    // The suffix is removed first, because the loop below accepts only digits and separators.
    if (s.endsWith(QLatin1String("AM")) || s.endsWith(QLatin1String("PM"))) {
        half = s.endsWith(QLatin1String("AM")) ? 1 : 2;
        s = s.chopped(2).trimmed();
    }
    std::vector<int> parts;
    qsizetype pos = 0;
    while (pos < s.size()) {
        if (isDigit(s[pos])) {
            const qsizetype start = pos;
            const int value = readNumber(s, pos);
            if (value < 0)
                return std::nullopt;
            if (pos - start > 2) {
                // hhmm or hhmmss typed without separators
                const QString run = s.mid(start, pos - start);
                // "1430" becomes 14 and 30, but "930" is refused, since it cannot be cut into
                // pairs.
                if (run.size() != 4 && run.size() != 6)
                    return std::nullopt;
                for (qsizetype i = 0; i < run.size(); i += 2)
                    parts.push_back(run.mid(i, 2).toInt());
            } else {
                parts.push_back(value);
            }
        } else if (QStringView(u":.-, ").contains(s[pos])) {
            ++pos;
        } else {
            return std::nullopt;
        }
    }
    if (parts.empty() || parts.size() > 3)
        return std::nullopt;
    int hours = parts[0];
    const int minutes = parts.size() > 1 ? parts[1] : 0;
    const int seconds = parts.size() > 2 ? parts[2] : 0;
    if (half != 0) {
        if (hours < 1 || hours > 12)
            return std::nullopt;
        // The remainder turns 12 into 0 before the afternoon is added: 12 AM gives 0, 12 PM gives
        // 12 and 3 PM gives 15.
        hours = hours % 12 + (half == 2 ? 12 : 0);
    }
    if (hours > 23 || minutes > 59 || seconds > 59)
        return std::nullopt;
    // 14:30 is 52200 seconds and returns 5220000. The largest result, for 23:59:59, is 8639900 and
    // fits int32_t.
    return ((hours * 60 + minutes) * 60 + seconds) * 100;
}

// Gives the stored value as plain text: numbers in Decimal's own notation, dates and times as the
// integers that deformatDate() and deformatTime() return. nullopt means that the text does not
// suit the picture.
std::optional<QString> Picture::deformatText(QStringView text) const
{
    switch (m_kind) {
    case Kind::String:
        return m_width == 0 ? text.toString() : text.left(m_width).toString();
    case Kind::Pattern: {
        if (text.trimmed().isEmpty())
            return QString();
        QString punctuation;
        for (QChar c : m_pattern)
            if (c != QLatin1Char('#') && c != QLatin1Char('<'))
                punctuation.append(c);
        // The pattern's own punctuation may be typed or left out.
        const auto digits = digitsOnly(text, punctuation);
        if (!digits || digits->isEmpty() || digits->size() > m_patternDigits)
            return std::nullopt;
        // Padded to the full number of digits, so leading zeros are kept: with eight pattern
        // digits, "1234567" becomes "01234567".
        return digits->rightJustified(m_patternDigits, QLatin1Char('0'));
    }
    case Kind::Number: {
        const auto value = deformatNumber(text);
        return value ? std::optional<QString>(value->toString()) : std::nullopt;
    }
    case Kind::Date: {
        const auto value = deformatDate(text);
        return value ? std::optional<QString>(QString::number(*value)) : std::nullopt;
    }
    case Kind::Time: {
        const auto value = deformatTime(text);
        return value ? std::optional<QString>(QString::number(*value)) : std::nullopt;
    }
    case Kind::Invalid:
        break;
    }
    return std::nullopt;
}

} // namespace rt
