#pragma once

#include "platform/rt/Decimal.h"

#include <QString>
#include <QStringView>
#include <concepts>
#include <cstdint>
#include <optional>

namespace rt {

// A display picture, parsed once and then used to show values as text (format)
// and to read typed text back (deformat). Pictures are accepted with or without
// the leading "@" and in any case:
//
//   numbers   n[-][0|_]width[grouping][. or `][places][-][B]
//             "n03" zero-filled, "n_8" blank-filled (neither groups thousands);
//             a '.' ',' or '_' right after the width is the thousands separator;
//             then '.' gives a decimal point and '`' a decimal comma ("n-14.`2"
//             shows -1.234,56; "n-13..2" shows -1.234.56). Without a separator
//             and without fill the thousands go in groups with ',' (or with '.'
//             when the decimal mark is a comma). '-' lets a minus show; a
//             trailing 'B' shows blanks for zero. A value wider than the picture
//             shows as '#' characters.
//   strings   s20: the text, blank-padded or cut to 20 characters.
//   dates     d1 mm/dd/yy, d2 mm/dd/yyyy, d3 mmm dd,yyyy, d4 mmmm dd, yyyy,
//             d5 dd/mm/yy, d6 dd/mm/yyyy, d7 dd mmm yy, d8 dd mmm yyyy, d9 yy/mm/dd,
//             d10 yyyy/mm/dd, d11 yymmdd, d12 yyyymmdd, d13 mm/yy, d14 mm/yyyy,
//             d15 yy/mm, d16 yyyy/mm, d17 short form (dd/mm/yyyy), d18 long form;
//             a '.', '-', '_' (blank) or ',' after the number replaces '/'
//             ("D10-" is yyyy-mm-dd). Day numbers as in DayDate.h; 0 shows blank.
//   times     t1 hh:mm, t2 hhmm, t3 hh:mmAM, t4 hh:mm:ss, t5 hhmmss, t6 hh:mm:ssAM,
//             t7 short (hh:mm), t8 long (hh:mm:ss); same separator rule; values in
//             hundredths of a second since midnight.
//   patterns  p#####-###p: each '#' a digit, '<' a digit shown blank while only
//             zeros precede it, anything else is shown as written.
// A leading 0 before a date or time number ("d06", "T01") is accepted; it changes nothing.
class Picture
{
public:
    enum class Kind
    {
        Invalid,
        Number,
        String,
        Date,
        Time,
        Pattern
    };
    enum class Fill
    {
        None,
        Zeros,
        Blanks
    };

    Picture() = default;
    // Kind::Invalid when the text is not a picture this runtime knows.
    static Picture parse(QStringView text);

    Kind kind() const { return m_kind; }
    bool isValid() const { return m_kind != Kind::Invalid; }
    const QString &text() const { return m_text; }
    // Characters that format() produces (0 for a string picture without width).
    int width() const { return m_width; }
    bool blankWhenZero() const { return m_blankWhenZero; }

    // Number pictures.
    int places() const { return m_places; }
    bool allowsMinus() const { return m_minus; }
    Fill fill() const { return m_fill; }
    QChar groupSeparator() const { return m_group; } // null when not grouping
    QChar decimalSeparator() const { return m_decimal; }

    // Date and time pictures: the style number (6 for "d06").
    int style() const { return m_style; }

    // Number: the value (rounded half away from zero to the places). Date: a day
    // number. Time: hundredths of a second. Pattern: the digits of the whole part.
    // String: the plain number text.
    QString format(const Decimal &value) const;
    template <std::integral T> QString format(T value) const
    {
        return formatInteger(static_cast<long long>(value));
    }
    template <std::floating_point F> QString format(F) const = delete; // use a Decimal
    // String: the text padded or cut. Pattern: the digits found in the text, as
    // stored without the pattern's punctuation. Other kinds read the text as a
    // plain number first (blank or not a number counts as 0).
    QString format(const QString &text) const;
    // Number: as format(), but a value wider than the picture shows whole at its own
    // width (same fill, sign and separators) instead of as '#' characters; where a cut
    // or hidden value would name something else (a six-digit certificate under "n05").
    QString formatWhole(const Decimal &value) const;

    // Typed text back to values; nullopt when the text does not fit the picture.
    // Everything format() produces is accepted, and so are plain digits.
    // Number (and Pattern: its digits). Blank text is 0. A minus is refused when
    // the picture does not allow one, and so is a value too wide for the picture.
    std::optional<Decimal> deformatNumber(QStringView text) const;
    // Date: day number; blank text is 0 (no date); an impossible date is nullopt
    // (where a bad date simply means no date, take value_or(0)).
    std::optional<int32_t> deformatDate(QStringView text) const;
    // Time: hundredths of a second since midnight; blank text is 0.
    std::optional<int32_t> deformatTime(QStringView text) const;
    // String: the text cut to the width. Pattern: its digits, zero-filled to the
    // pattern's digit count ("" for blank text). Number/Date/Time: the value as
    // plain text ("1234.50", the day number, the hundredths).
    std::optional<QString> deformatText(QStringView text) const;

private:
    QString formatInteger(long long value) const;
    QString formatNumber(const Decimal &value) const;
    QString formatDate(long long day) const;
    QString formatTime(long long time) const;
    QString formatPattern(const QString &digits) const;
    QString formatString(const QString &text) const;
    QString overflowText() const { return QString(m_width, QLatin1Char('#')); }
    QString blankText() const { return QString(m_width, QLatin1Char(' ')); }

    Kind m_kind = Kind::Invalid;
    QString m_text;
    int m_width = 0;
    bool m_blankWhenZero = false;
    // numbers
    int m_places = 0;
    bool m_minus = false;
    bool m_trailingMinus = false;
    Fill m_fill = Fill::None;
    QChar m_group;
    QChar m_decimal = QLatin1Char('.');
    // dates and times
    int m_style = 0;
    QChar m_separator;
    // patterns
    QString m_pattern;
    int m_patternDigits = 0;
};

} // namespace rt
