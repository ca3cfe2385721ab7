/*
 * Checks that picture strings parse into the right settings, that values come out as the exact
 * expected text, and that this text, or what a user types, reads back to the value. The table
 * tests pass each row through pic(), then format() or one of the deformat functions, which answer
 * with an empty optional when they refuse the input. Dates travel as int32_t day numbers and times
 * as int32_t hundredths of a second since midnight, so the picture's kind decides how an integer
 * is shown. The tests share only constants and small helpers and need no particular order.
 */
#include "platform/rt/Picture.h"
#include "platform/rt/DayDate.h"

#include <gtest/gtest.h>

using rt::Decimal;
using rt::Picture;

namespace {

// The parse result is dereferenced without a check, so the text must be a well-formed number with
// a decimal point, such as "-1234.5".
Decimal decimalOf(const char *text)
{
    return *Decimal::parse(std::string_view(text));
}

// EXPECT is needed here because ASSERT does a bare return, which does not compile in a function
// that returns a value. A picture that fails to parse is reported and still handed back, so later
// checks on it may fail as well.
Picture pic(const char *text)
{
    const Picture p = Picture::parse(QString::fromUtf8(text));
    EXPECT_TRUE(p.isValid()) << text;
    return p;
}

// The day number shown as 23/03/2024. As a literal it keeps the formatting checks independent of
// makeDate.
constexpr int32_t saturday23March2024 = 81535;

// 14:07:30 is 847 minutes, then 50850 seconds, then 5085000 hundredths. The largest time built
// here, 23:59:59, gives 8639900 and fits easily in int32_t.
int32_t hundredths(int h, int m, int s = 0)
{
    return ((h * 60 + m) * 60 + s) * 100;
}

} // namespace

TEST(PictureParse, ReadsEachElement)
{
    // The minus allows negative values, 15 is the whole width with sign and separators, the point
    // groups thousands, and the backquote makes the decimal mark a comma before the 2 places.
    const Picture comma = pic("@n-15.`2");
    EXPECT_EQ(comma.kind(), Picture::Kind::Number);
    EXPECT_EQ(comma.width(), 15);
    EXPECT_EQ(comma.places(), 2);
    EXPECT_TRUE(comma.allowsMinus());
    EXPECT_EQ(comma.groupSeparator(), QLatin1Char('.'));
    EXPECT_EQ(comma.decimalSeparator(), QLatin1Char(','));

    // The first 0 of "N012" asks for zero fill and is not part of the width, which is 12. Such a
    // picture has no group separator.
    const Picture zeros = pic("N012");
    EXPECT_EQ(zeros.fill(), Picture::Fill::Zeros);
    EXPECT_TRUE(zeros.groupSeparator().isNull());
    EXPECT_FALSE(zeros.allowsMinus());

    EXPECT_TRUE(pic("@n_8B").blankWhenZero());
    EXPECT_TRUE(pic("n12..2b").blankWhenZero());
    EXPECT_EQ(pic("@S40").kind(), Picture::Kind::String);
    EXPECT_EQ(pic("@D06").kind(), Picture::Kind::Date);
    EXPECT_EQ(pic("@D06").width(), 10);
    EXPECT_EQ(pic("D10-").style(), 10);
    EXPECT_EQ(pic("T01").kind(), Picture::Kind::Time);
    EXPECT_EQ(pic("@t4").width(), 8);
    // The width counts literal marks as well as digit places: 14 places and 4 marks make 18.
    EXPECT_EQ(pic("@P##.###.###/####-##P").width(), 18);

    // "p###" lacks its closing p and "p--p" has no digit place. Date styles run from 1 to 18 and
    // time styles from 1 to 8, so d0, d19 and t9 are refused. A single trailing point, as in
    // "n8.", is valid grouping, but a second point needs a number of places after it, so "n12.."
    // fails.
    for (const char *bad : {"", "@", "x12", "n", "@n", "n-", "d0", "d19", "t9", "p###", "p--p",
                            "n12..", "s12x", "n8.2.2", "d6q"})
        EXPECT_FALSE(Picture::parse(QString::fromUtf8(bad)).isValid()) << bad;
}

// Each row is formatted and, unless it is an overflow or a blank, read back.
TEST(PictureNumbers, FormatAndReadBack)
{
    struct Case
    {
        const char *picture;
        const char *value;
        const char *text;
        const char *readBack = nullptr; // when the shown value is rounded
    };
    // Width covers digits, separators and sign: under "n-13..2" 99999999.99 takes exactly 13
    // characters, while its negative needs 14 and turns into marks. In "..2" the point both groups
    // and marks the decimals. Halves round up, so 12.5 under "N6" shows 13. The B flag looks at
    // the rounded value, so 0.004 with two places is blank. An underscore turns grouping off.
    const Case cases[] = {
        {"@n3", "5", "  5"},
        {"@n3", "1234", "###"},
        {"@n03", "5", "005"},
        {"@n03", "0", "000"},
        {"N3", "42", " 42"},
        {"N04", "2", "0002"},
        {"n02", "7", "07"},
        {"n02", "23", "23"},
        {"N012", "789123456789", "789123456789"},
        {"N012", "123", "000000000123"},
        {"N012", "1234567890123", "############"},
        {"n1", "7", "7"},
        {"N5", "100", "  100"},
        {"N6", "12.5", "    13", "13"},
        {"n8", "1234", "   1,234"},
        {"n8.1", "34.5", "    34.5"},
        {"n8.1", "1234.56", " 1,234.6", "1234.6"},
        {"n6.2", "1.08333", "  1.08", "1.08"},
        {"@n10.2", "1234.5", "  1,234.50"},
        {"@n10.2", "0", "      0.00"},
        {"@n-7.2", "-5.25", "  -5.25"},
        {"@n-14.2", "-1234567.891", " -1,234,567.89", "-1234567.89"},
        {"@n-15.`2", "-1234.5", "      -1.234,50"},
        {"n-14.`2", "1234567.89", "  1.234.567,89"},
        {"N-15.`2", "0.5", "           0,50"},
        {"n-15`2", "-1234.5", "      -1.234,50"},
        {"@n-15..2", "1234567.5", "   1.234.567.50"},
        {"@n-15..2", "-0.01", "          -0.01"},
        {"n-13..2", "99999999.99", "99.999.999.99"},
        {"n-13..2", "-9999999.99", "-9.999.999.99"},
        {"n-13..2", "-99999999.99", "#############"},
        {"@n-13..4", "-12.5", "     -12.5000"},
        {"@n13..4", "1234.5678", "   1.234.5678"},
        {"N10..2", "12", "     12.00"},
        {"N6..2", "12.5", " 12.50"},
        {"n8.", "123456", " 123.456"},
        {"n11.", "1234567", "  1.234.567"},
        {"n8.", "1234567", "########"},
        {"n_8", "1234567", " 1234567"},
        {"@N_8B", "0", "        "},
        {"@N_8B", "42", "      42"},
        {"@n-13..2B", "0.004", "             "},
        {"@n-13..2B", "-7", "        -7.00"},
        {"n12..2b", "0", "            "},
        {"N_5.2", "12.5", "12.50"},
        {"@N_5.4", "1.5", "#####"},
        {"n3", "-5", " -5"}, // the sign is never dropped
        {"n-8.2-", "-3.5", "   3.50-"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " " + c.value);
        const Picture p = pic(c.picture);
        const QString shown = p.format(decimalOf(c.value));
        EXPECT_EQ(shown, QString::fromUtf8(c.text));
        // Overflow marks and blanks must fill the width too, or columns of fixed width would
        // shift.
        EXPECT_EQ(shown.size(), p.width());
        // Neither "#" marks nor blanks carry the original value, so there is nothing to compare.
        if (shown.startsWith(QLatin1Char('#')) || shown.trimmed().isEmpty())
            continue;
        // "n3" shows -5 with its sign, but deformatNumber refuses a minus the picture does not
        // allow, so this row cannot round-trip.
        if (decimalOf(c.value).isNegative() && !p.allowsMinus())
            continue;
        const auto back = p.deformatNumber(shown);
        // A failed ASSERT leaves the whole test, which keeps the dereference below from touching
        // an empty optional; the remaining rows then do not run.
        ASSERT_TRUE(back.has_value()) << shown.toStdString();
        EXPECT_EQ(*back, decimalOf(c.readBack ? c.readBack : c.value));
    }
}

TEST(PictureNumbers, IntegersFormatLikeDecimals)
{
    EXPECT_EQ(pic("@n06").format(42), "000042");
    EXPECT_EQ(pic("@n06").format(42u), "000042");
    EXPECT_EQ(pic("@n06").format(qint64(42)), "000042");
    // Text given to a number picture is read as a number first. Trailing blanks are ignored, and
    // text that is no number, like "abc" below, counts as zero.
    EXPECT_EQ(pic("N012").format(QStringLiteral("789123456789  ")), "789123456789");
    EXPECT_EQ(pic("n5").format(QStringLiteral("abc")), "    0");
}

// A value wider than its picture: "#" marks, or, asked whole, the value at its own width
// with the picture's fill, separators and sign (a six-digit CA under "@n05").
TEST(PictureNumbers, AValueTooWideShowsWholeWhenAsked)
{
    struct WideCase
    {
        const char *picture;
        const char *value;
        const char *shown;
        const char *whole;
    };
    // -12345678.5 needs 14 characters with its separators, so the 9 of "@n-9.`2" give marks while
    // formatWhole widens the result. When the value fits, both calls agree, padding included.
    const WideCase cases[] = {
        {"@n05", "101007", "#####", "101007"},
        {"@n05", "1234", "01234", "01234"},
        {"@n-9.`2", "-12345678.5", "#########", "-12.345.678,50"},
        {"@n3", "0", "  0", "  0"},
    };
    for (const WideCase &c : cases) {
        EXPECT_EQ(pic(c.picture).format(decimalOf(c.value)), QString::fromLatin1(c.shown))
            << c.picture << " " << c.value;
        EXPECT_EQ(pic(c.picture).formatWhole(decimalOf(c.value)), QString::fromLatin1(c.whole))
            << c.picture << " " << c.value;
    }
}

TEST(PictureNumbers, ReadsWhatUsersType)
{
    struct Case
    {
        const char *picture;
        const char *typed;
        const char *value; // nullptr: refused
    };
    // A point followed by exactly three digits groups, so "1.234" is 1234, but in "1.234.56" the
    // last point has two digits after it and marks decimals. A comma under "@n-15..2" is a decimal
    // mark even before three digits: "-2,345" is -2.345, rounded away from zero to -2.35. The
    // typed value must also fit once formatted: 12345678.9 under "@n10.2" would need 13
    // characters. Blanks around the number are ignored, blanks inside it are refused.
    const Case cases[] = {
        {"@n-15..2", "1234,56", "1234.56"},
        {"@n-15..2", "1.234,56", "1234.56"},
        {"@n-15..2", "1.234.56", "1234.56"},
        {"@n-15..2", "1234.5", "1234.5"},
        {"@n-15..2", "1.234", "1234"},
        {"@n-15..2", " -5 ", "-5"},
        {"@n-15..2", "5-", "-5"},
        {"@n-15..2", "", "0"},
        {"@n-15..2", "2.345", "2345"}, // a point before three digits groups
        {"@n-15..2", "-2,345", "-2.35"},
        {"@n-15..2", "abc", nullptr},
        {"@n-15..2", "1,2,3", nullptr},
        {"@n-15..2", "-", nullptr},
        {"@n-15.`2", "1.234,56", "1234.56"},
        {"@n-15.`2", "12.5", "12.5"},
        {"@n-15.`2", "1.234", "1234"},
        {"@n-15.`2", "1234", "1234"},
        {"@n10.2", "1,234.56", "1234.56"},
        {"@n10.2", "12,5", "12.5"},
        {"@n10.2", "-1", nullptr},         // no minus in the picture
        {"@n10.2", "12345678.9", nullptr}, // too wide to show
        {"@n03", "7", "7"},
        {"@n03", "1234", nullptr},
        {"n11.", "1.234.567", "1234567"},
        {"n_8", "  42", "42"},
        {"@n-15..2", "1 234", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " '" + c.typed + "'");
        const auto value = pic(c.picture).deformatNumber(QString::fromUtf8(c.typed));
        if (!c.value) {
            EXPECT_FALSE(value.has_value());
            continue;
        }
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, decimalOf(c.value));
    }
    // For a number picture deformatText gives plain text: no grouping, a point for decimals, and
    // the picture's number of places.
    EXPECT_EQ(pic("@n-15..2").deformatText(QStringLiteral("1.234,5")), QStringLiteral("1234.50"));
    // A string picture yields no number even when the text is a digit.
    EXPECT_FALSE(pic("@s5").deformatNumber(QStringLiteral("1")).has_value());
}

TEST(PictureStrings, PadCutAndReadBack)
{
    EXPECT_EQ(pic("@s20").format(QStringLiteral("abc")), QStringLiteral("abc").leftJustified(20));
    // The cut counts characters, not UTF-8 bytes: the five kept are the four letters of the first
    // word and the blank after it.
    EXPECT_EQ(pic("s5").format(QStringLiteral("ÁGUA MINERAL")), QStringLiteral("ÁGUA "));
    EXPECT_EQ(pic("S40").format(QStringLiteral("x")).size(), 40);
    EXPECT_EQ(pic("s255").width(), 255);
    // Numbers under a string picture are left-justified, unlike under a number picture.
    EXPECT_EQ(pic("@s5").format(decimalOf("-1.5")), "-1.5 ");
    EXPECT_EQ(pic("@s3").deformatText(QStringLiteral("abcdef")), QStringLiteral("abc"));
    // Reading back cuts to the width but does not pad, so seven letters under "@s10" stay seven.
    EXPECT_EQ(pic("@s10").deformatText(QStringLiteral("ímpares")), QStringLiteral("ímpares"));
}

TEST(PictureDates, FormatAndReadBack)
{
    struct Case
    {
        const char *picture;
        const char *text;
    };
    const Case cases[] = {
        {"@d6", "23/03/2024"},
        {"@D06", "23/03/2024"},
        {"d06B", "23/03/2024"},
        {"@d06", "23/03/2024"},
        {"D10-", "2024-03-23"},
        {"@d1", "03/23/24"},
        {"d2", "03/23/2024"},
        {"d3", "mar 23,2024"},
        {"d4", "março 23, 2024"},
        {"d5", "23/03/24"},
        {"d5.", "23.03.24"},
        {"d7", "23 mar 24"},
        {"d8", "23 mar 2024"},
        {"d9", "24/03/23"},
        {"d10", "2024/03/23"},
        {"d11", "240323"},
        {"d12", "20240323"},
        {"d17", "23/03/2024"},
        {"d18", "23 de março de 2024"},
        {"d6_", "23 03 2024"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.picture);
        const Picture p = pic(c.picture);
        EXPECT_EQ(p.format(saturday23March2024), QString::fromUtf8(c.text));
        // An empty optional never equals a plain value, so this one comparison also catches a
        // refusal. Styles with a two-digit year, such as d1, must still come back as 2024.
        EXPECT_EQ(p.deformatDate(QString::fromUtf8(c.text)), saturday23March2024);
    }
    // Month-and-year styles read back as the first of the month.
    const int32_t first = rt::makeDate(3, 1, 2024);
    // These styles show no day, so the 23rd cannot survive the round trip.
    for (const char *style : {"d13", "d14", "d15", "d16"}) {
        const Picture p = pic(style);
        EXPECT_EQ(p.deformatDate(p.format(saturday23March2024)), first) << style;
    }
    EXPECT_EQ(pic("d14").format(saturday23March2024), "03/2024");
}

TEST(PictureDates, ZeroAndNoDateAreBlank)
{
    EXPECT_EQ(pic("@d06B").format(0), "          ");
    // Day 0 means no date and is blank even without the B flag; blanks read back as 0, not as a
    // refusal.
    EXPECT_EQ(pic("@D06").format(0), "          ");
    EXPECT_EQ(pic("@D06").deformatDate(QStringLiteral("  ")), 0);
}

TEST(PictureDates, ReadsWhatUsersTypeAndRefusesImpossibleDates)
{
    struct Case
    {
        const char *picture;
        const char *typed;
        int32_t day; // -1: refused
    };
    // makeDate takes month, day, year in that order.
    const int32_t leapDay = rt::makeDate(2, 29, 2024);
    // Digits without separators are split by the picture's order, and a two-digit year works:
    // "230324" is 23 March 2024. A year typed first is recognised under "@d06" as well. Days are
    // checked against the month and leap year, so 29/02 passes for 2024 and fails for 2023.
    const Case cases[] = {
        {"@d06", "23032024", saturday23March2024},
        {"@d06", "230324", saturday23March2024},
        {"@d06", "23/3/24", saturday23March2024},
        {"@d06", "23-03-2024", saturday23March2024},
        {"@d06", "29/02/2024", leapDay},
        {"@d06", "2024-03-23", saturday23March2024},
        {"@d06", "29/02/2023", -1},
        {"@d06", "32/01/2024", -1},
        {"@d06", "00/01/2024", -1},
        {"@d06", "23/03", -1},
        {"@d06", "abc", -1},
        {"@d06", "01/01/1700", -1},
        {"D10-", "2024-02-29", leapDay},
        {"D10-", "2024-02-30", -1},
        {"D10-", "2024-13-01", -1},
        {"D10-", "20240323", saturday23March2024},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " '" + c.typed + "'");
        const auto value = pic(c.picture).deformatDate(QString::fromUtf8(c.typed));
        // Refusal needs a negative marker because 0 is a valid answer, the one for blank input.
        if (c.day < 0)
            EXPECT_FALSE(value.has_value());
        else
            EXPECT_EQ(value, c.day);
    }
    // NF-e dates: an invalid one is taken as no date.
    EXPECT_EQ(pic("D10-").deformatDate(QStringLiteral("2024-02-30")).value_or(0), 0);
    EXPECT_FALSE(pic("@n6").deformatDate(QStringLiteral("23/03/2024")).has_value());
}

TEST(PictureTimes, FormatAndReadBack)
{
    struct Case
    {
        const char *picture;
        int32_t time;
        const char *text;
    };
    // Rows whose picture hides seconds use whole minutes, since hidden seconds would be lost on
    // reading back. On the 12-hour clock 00:30 is 12:30AM.
    const Case cases[] = {
        {"T01", hundredths(14, 7), "14:07"},
        {"@t1", hundredths(9, 5), "09:05"},
        {"@t1", 0, "00:00"},
        {"t2", hundredths(14, 7), "1407"},
        {"t3", hundredths(14, 7), "02:07PM"},
        {"t3", hundredths(0, 30), "12:30AM"},
        {"T04", hundredths(14, 7, 30), "14:07:30"},
        {"@t4", hundredths(23, 59, 59), "23:59:59"},
        {"@T04", hundredths(0, 0, 20), "00:00:20"},
        {"t5", hundredths(1, 2, 3), "010203"},
        {"t6", hundredths(13, 2, 3), "01:02:03PM"},
        {"t7", hundredths(8, 0), "08:00"},
        {"t8", hundredths(8, 0, 1), "08:00:01"},
        {"t4.", hundredths(8, 0, 1), "08.00.01"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.picture);
        const Picture p = pic(c.picture);
        EXPECT_EQ(p.format(c.time), QString::fromUtf8(c.text));
        EXPECT_EQ(p.deformatTime(QString::fromUtf8(c.text)), c.time);
    }
    // Hundredths beyond the shown seconds are not shown.
    EXPECT_EQ(pic("t04").format(hundredths(1, 2, 3) + 99), "01:02:03");
    // Zero is midnight and shows as a time unless the picture has the B flag, whereas a zero date
    // is blank without it.
    EXPECT_EQ(pic("t04B").format(0), "        ");
    // A full day's ticks lie past the last valid time and show as blanks, not as "24:00:00" or
    // marks.
    EXPECT_EQ(pic("t04").format(rt::ticksPerDay), "        ");
}

TEST(PictureTimes, ReadsWhatUsersType)
{
    // "@t1" shows only hours and minutes, yet typed seconds are kept. Missing parts count as zero,
    // so "9" is 09:00.
    const Picture p = pic("@t1");
    EXPECT_EQ(p.deformatTime(QStringLiteral("9")), hundredths(9, 0));
    EXPECT_EQ(p.deformatTime(QStringLiteral("9:5")), hundredths(9, 5));
    EXPECT_EQ(p.deformatTime(QStringLiteral("140730")), hundredths(14, 7, 30));
    EXPECT_EQ(p.deformatTime(QStringLiteral("")), 0);
    // Five digits cannot be split into pairs, and an hour of 13 contradicts its PM.
    for (const char *bad : {"24:00", "12:60", "12:00:60", "1:2:3:4", "13:00PM", "ab", "12345"})
        EXPECT_FALSE(p.deformatTime(QString::fromUtf8(bad)).has_value()) << bad;
}

TEST(PicturePatterns, FormatAndReadBack)
{
    struct Case
    {
        const char *picture;
        const char *stored;
        const char *text;
    };
    const Case cases[] = {
        {"@P#####-###P", "12345678", "12345-678"},
        {"P#####-###P", "01234567", "01234-567"},
        {"@p#####.###p", "12345678", "12345.678"},
        {"p#####-###p", "12345678", "12345-678"},
        {"@P##.###.###/####-##P", "12345678000195", "12.345.678/0001-95"},
        {"@p##.###.###p", "12345678", "12.345.678"},
    };
    // The stored text holds digits only; the marks come from the picture and are removed on
    // reading.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.picture);
        const Picture p = pic(c.picture);
        const QString stored = QString::fromUtf8(c.stored);
        EXPECT_EQ(p.format(stored), QString::fromUtf8(c.text));
        EXPECT_EQ(p.deformatText(QString::fromUtf8(c.text)), stored);
        EXPECT_EQ(p.deformatText(stored), stored); // digits alone are accepted
    }
    // Eight digit places and a dash make nine characters, so nine digits overflow. Shorter values
    // get leading zeros in both directions: 1234567 becomes "01234-567".
    const Picture cep = pic("@P#####-###P");
    EXPECT_EQ(cep.format(QStringLiteral("        ")), "         ");  // blank stays blank
    EXPECT_EQ(cep.format(QStringLiteral("12345-678")), "12345-678"); // stored with its dash
    EXPECT_EQ(cep.format(QStringLiteral("123456789")), "#########");
    EXPECT_EQ(cep.format(Decimal(1234567)), "01234-567");
    EXPECT_EQ(cep.deformatText(QStringLiteral("1234567")), QStringLiteral("01234567"));
    EXPECT_EQ(cep.deformatText(QStringLiteral("")), QString());
    EXPECT_EQ(cep.deformatNumber(QStringLiteral("12345-678")), Decimal(12345678));
    // Too many digits, a letter, and a mark other than the picture's own are each refused.
    for (const char *bad : {"123456789", "12a45-678", "12345/678"})
        EXPECT_FALSE(cep.deformatText(QString::fromUtf8(bad)).has_value()) << bad;
    // "<" is a digit place that shows a leading zero as a blank. 1234 fills five places as 01234,
    // so the first place is blank and the rest read 12-34.
    EXPECT_EQ(pic("p<<#-##p").format(QStringLiteral("1234")), " 12-34");
}
