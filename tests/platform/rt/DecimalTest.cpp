#include "platform/rt/Decimal.h"
#include "platform/rt/DecimalText.h"

#include <cstring>
#include <gtest/gtest.h>

using rt::Decimal;
using rt::DecimalOverflow;

namespace {

Decimal dec(const char *text)
{
    const auto value = Decimal::parse(std::string_view(text));
    if (!value)
        throw std::invalid_argument(text);
    return *value;
}

QByteArray bytes(std::initializer_list<unsigned char> list)
{
    QByteArray out;
    for (unsigned char b : list)
        out.append(char(b));
    return out;
}

static_assert(!std::is_constructible_v<Decimal, double>, "doubles must not truncate silently");
static_assert(std::is_constructible_v<Decimal, unsigned>);

} // namespace

TEST(DecimalText, ParsesAndPrintsWithoutLocale)
{
    struct Case
    {
        const char *in;
        const char *out;
    };
    const Case cases[] = {
        {"123", "123"},
        {"-1.5", "-1.5"},
        {"+0.25", "0.25"},
        {".5", "0.5"},
        {"  7.10 ", "7.10"},
        {"-0.001", "-0.001"},
        {"0", "0"},
        {"00012.300", "12.300"},
        {"99999999999999999999999999999999999999", "99999999999999999999999999999999999999"}};
    for (const auto &c : cases)
        EXPECT_EQ(dec(c.in).toString(), QString::fromLatin1(c.out)) << c.in;
    for (const char *bad : {"", "-", ".", "1,5", "1.2.3", "12a", "1e5", "--1",
                            "100000000000000000000000000000000000000"})
        EXPECT_FALSE(Decimal::parse(std::string_view(bad)).has_value()) << bad;
    EXPECT_EQ(Decimal::parse(QStringLiteral("3.25"))->toString(), "3.25");
    EXPECT_FALSE(Decimal::parse(QStringLiteral("3,25")).has_value());
}

TEST(DecimalRounding, HalfAwayFromZeroOnAssignmentAndToString)
{
    EXPECT_EQ(dec("2.345").rounded(2), dec("2.35"));
    EXPECT_EQ(dec("-2.345").rounded(2), dec("-2.35"));
    EXPECT_EQ(dec("2.344").rounded(2).toString(), "2.34");
    EXPECT_EQ(dec("-2.3449").toString(2), "-2.34");
    EXPECT_EQ(dec("0.5").rounded(0).toString(), "1");
    EXPECT_EQ(dec("-0.5").rounded(0).toString(), "-1");
    EXPECT_EQ(dec("1.5").rounded(4).toString(), "1.5000");
    EXPECT_EQ(dec("2.345").assign(11, 2)->toString(), "2.35");
    EXPECT_EQ(dec("-2.345").assign(11, 2)->toString(), "-2.35");
    EXPECT_EQ(dec("-7.9").truncated().toString(), "-7");
}

TEST(DecimalAssign, ReportsOverflowOfTheDeclaredSize)
{
    EXPECT_TRUE(dec("999999999.99").fitsIn(11, 2));
    EXPECT_FALSE(dec("1000000000.00").fitsIn(11, 2));
    // Rounding up can push a value out of its field.
    EXPECT_FALSE(dec("999999999.995").fitsIn(11, 2));
    EXPECT_TRUE(dec("-99.999").fitsIn(5, 3));
    EXPECT_FALSE(dec("100").assign(5, 3).has_value());
}

// Whether a value fits a field is exactly whether assigning it gives a value, around the
// limits of digits and places, rounding up or down, scaled up or not, and past them.
TEST(DecimalAssign, FitsExactlyWhereAnAssignmentGivesAValue)
{
    const char *values[] = {
        "0",   "0.000", "5",      "-5",    "99.995",     "-99.995",  "99.994",
        "999", "1000",  "0.0049", "0.005", "123456.789", "-0.00001", "99999999999999999999.5",
        "1e0"};
    for (const char *text : values) {
        const auto value = Decimal::parse(std::string_view(text));
        if (!value)
            continue;
        for (int digits = 0; digits <= Decimal::maxDigits + 1; ++digits)
            for (int places = -1; places <= 7; ++places)
                EXPECT_EQ(value->fitsIn(digits, places), value->assign(digits, places).has_value())
                    << text << " in " << digits << "," << places;
    }
}

TEST(DecimalArithmetic, AddSubtractMultiplyExactly)
{
    EXPECT_EQ((dec("0.1") + dec("0.2")).toString(), "0.3");
    EXPECT_EQ((dec("1.25") - dec("3")).toString(), "-1.75");
    EXPECT_EQ((dec("1.10") * dec("3")).toString(), "3.30");
    EXPECT_EQ((dec("-1.5") * dec("-1.5")).toString(), "2.25");
    // The largest DECIMAL(11,4) squared keeps every one of its 22 digits.
    const Decimal big = dec("9999999.9999");
    EXPECT_EQ((big * big).toString(), "99999999998000.00000001");
    EXPECT_EQ((big * -big).toString(), "-99999999998000.00000001");
    Decimal total = 0;
    for (int i = 0; i < 1000; ++i)
        total += dec("0.01");
    EXPECT_EQ(total, Decimal(10));
}

TEST(DecimalArithmetic, DivisionRoundsHalfAwayFromZero)
{
    EXPECT_EQ((Decimal(1) / Decimal(3)).toString(), "0.3333333333333333");
    EXPECT_EQ((Decimal(2) / Decimal(3)).toString(), "0.6666666666666667");
    EXPECT_EQ((Decimal(-2) / Decimal(3)).toString(), "-0.6666666666666667");
    EXPECT_EQ((dec("10.00") / dec("4")).rounded(2).toString(), "2.50");
    EXPECT_EQ(dec("7") / dec("0.5"), Decimal(14));
    EXPECT_EQ((dec("4.69") / Decimal(2)).assign(11, 2)->toString(), "2.35");
    EXPECT_EQ((dec("-4.69") / Decimal(2)).assign(11, 2)->toString(), "-2.35");
    // A dividend near the limit still divides: fewer places are kept.
    EXPECT_EQ((dec("12345678901234567890123456789012345") / Decimal(5)).toString(),
              "2469135780246913578024691357802469.00");
    // A divisor near the limit exercises the long-division path.
    EXPECT_EQ((dec("1") / dec("99999999999999999999999999999999999999")).toString(),
              "0.0000000000000000");
    EXPECT_EQ((dec("99999999999999999999999999999999999998") /
               dec("99999999999999999999999999999999999999"))
                  .toString(),
              "1.0000000000000000");
}

TEST(DecimalArithmetic, OverflowIsReportedNeverWrapped)
{
    const Decimal huge = dec("99999999999999999999999999999999999999");
    EXPECT_THROW(huge + Decimal(1), DecimalOverflow);
    EXPECT_THROW(-huge - Decimal(1), DecimalOverflow);
    EXPECT_THROW(huge * Decimal(2), DecimalOverflow);
    EXPECT_THROW(dec("10000000000000000000") * dec("10000000000000000000"), DecimalOverflow);
    EXPECT_THROW(Decimal(1) / Decimal(0), DecimalOverflow);
    EXPECT_THROW(huge.toInt64(), DecimalOverflow);
    EXPECT_THROW(dec("1000").toPacked(3, 0), DecimalOverflow);
    EXPECT_EQ(dec("-123.99").toInt64(), -123);
}

TEST(DecimalCompare, OrdersAcrossPlaces)
{
    EXPECT_EQ(dec("1.50"), dec("1.5"));
    EXPECT_LT(dec("-2"), dec("-1.99"));
    EXPECT_GT(dec("0.001"), Decimal(0));
    const Decimal huge = dec("99999999999999999999999999999999999999");
    EXPECT_LT(dec("0.5"), huge);
    EXPECT_GT(dec("0.5"), -huge);
    EXPECT_DOUBLE_EQ(dec("-12.25").toDouble(), -12.25);
}

TEST(DecimalPacked, ImagesBothWays)
{
    struct Case
    {
        const char *value;
        int digits;
        int places;
        QByteArray image;
    };
    const Case cases[] = {
        {"1234.56", 11, 2, bytes({0x00, 0x00, 0x01, 0x23, 0x45, 0x60})},
        {"-1234.56", 11, 2, bytes({0x00, 0x00, 0x01, 0x23, 0x45, 0x6D})},
        {"0", 11, 2, bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00})},
        {"999999999.99", 11, 2, bytes({0x99, 0x99, 0x99, 0x99, 0x99, 0x90})},
        {"-12.3456", 11, 4, bytes({0x00, 0x00, 0x01, 0x23, 0x45, 0x6D})},
        {"99.999", 5, 3, bytes({0x99, 0x99, 0x90})},
        {"-0.05", 5, 2, bytes({0x00, 0x00, 0x5D})},
        {"12.34", 4, 2, bytes({0x01, 0x23, 0x40})},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Decimal::packedSize(c.digits), c.image.size()) << c.value;
        const QByteArray image = dec(c.value).toPacked(c.digits, c.places);
        EXPECT_EQ(image.toHex(), c.image.toHex()) << c.value;
        const Decimal back = Decimal::fromPacked(c.image, c.digits, c.places);
        EXPECT_EQ(back, dec(c.value)) << c.value;
        EXPECT_EQ(back.places(), c.places);
    }
    // Rounded to the field's places on the way in.
    EXPECT_EQ(Decimal::fromPacked(dec("2.345").toPacked(11, 2), 11, 2).toString(), "2.35");
    EXPECT_EQ(Decimal::fromPacked(dec("-2.345").toPacked(11, 2), 11, 2).toString(), "-2.35");
    // Other common sign half-bytes are read too.
    EXPECT_EQ(Decimal::fromPacked(bytes({0x00, 0x12, 0x3C}), 5, 0), Decimal(123));
    EXPECT_EQ(Decimal::fromPacked(bytes({0x00, 0x12, 0x3B}), 5, 0), Decimal(-123));
}

// Long values pack on both sides of 2^64, where the packing changes its arithmetic.
TEST(DecimalPacked, LongValuesKeepEveryDigit)
{
    const char *values[] = {"18446744073709551615", "18446744073709551616", "-18446744073709551617",
                            "99999999999999999999999999999999999999",
                            "-12345678901234567890123456789012345678"};
    for (const char *value : values) {
        const std::string text(value);
        const bool negative = text[0] == '-';
        const std::string digits = negative ? text.substr(1) : text;
        const std::string nibbles =
            std::string(39 - digits.size(), '0') + digits + (negative ? "d" : "0");
        const QByteArray image = dec(value).toPacked(38, 0);
        EXPECT_EQ(image.toHex().toStdString(), nibbles) << value;
        EXPECT_EQ(Decimal::fromPacked(image, 38, 0), dec(value)) << value;
    }
}

// The nibbles of `text` packed in `size` bytes: its digits right-aligned, then the sign.
static std::string packedHex(const std::string &text, int size)
{
    const bool negative = text[0] == '-';
    std::string digits;
    for (const char c : text)
        if (c >= '0' && c <= '9')
            digits += c;
    return std::string(size_t(2 * size - 1) - digits.size(), '0') + digits + (negative ? "d" : "0");
}

// Up to 10 bytes an image is read and written through 64 bits, past that through 128:
// both sides of that line, odd and even digit counts, signs, the largest each size holds.
TEST(DecimalPacked, EverySizeKeepsItsDigitsBothWays)
{
    const struct
    {
        const char *value;
        int digits;
        int places;
    } cases[] = {
        {"0", 1, 0},
        {"-9", 1, 0},
        {"-0.05", 2, 2},
        {"99.99", 4, 2},
        {"-999.99", 5, 2},
        {"1000.0001", 11, 4},
        {"-9999999999999.9999", 17, 4},
        {"999999999999999999", 18, 0},
        {"-99999999999.9999999", 18, 7},
        {"9999999999999999999", 19, 0},
        {"-99999999999.99999999", 19, 8},
        {"18446744073709551615", 20, 0},
        {"-18446744073709551616", 20, 0},
        {"99999999999999999999", 20, 0},
        {"-1234567890123456789012345678901234.5678", 38, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        const int size = Decimal::packedSize(c.digits);
        const QByteArray image = dec(c.value).toPacked(c.digits, c.places);
        EXPECT_EQ(image.toHex().toStdString(), packedHex(c.value, size));
        const Decimal back = Decimal::fromPacked(image, c.digits, c.places);
        EXPECT_EQ(back, dec(c.value));
        EXPECT_EQ(back.places(), c.places);
        __int128 units = 1;
        ASSERT_TRUE(rt::unitsFromPacked(image.constData(), size, units));
        EXPECT_TRUE(units == dec(c.value).rounded(c.places).units());
    }
    // Too many digits for the bytes: the low-order ones stay, on either path.
    char image[3];
    Decimal::packUnits(-1234567, image, 3);
    EXPECT_EQ(QByteArray(image, 3).toHex(), "34567d");
    char wide[11];
    Decimal::packUnits(dec("-123456789012345678901234").units(), wide, 11);
    EXPECT_EQ(QByteArray(wide, 11).toHex(), "456789012345678901234d");
}

// A cleared image (every byte 0) reads as zero without its digits: a single digit in any
// byte of any size is still read, not taken for a cleared field.
TEST(DecimalPacked, OneDigitInAnyByteIsNoZero)
{
    for (int size = 1; size <= 20; ++size) {
        for (int at = 0; at < size; ++at) {
            SCOPED_TRACE("size " + std::to_string(size) + ", byte " + std::to_string(at));
            QByteArray image(size, '\0');
            image[at] = char(0x10); // the digit 1 in the byte's high half
            __int128 units = 0;
            ASSERT_TRUE(rt::unitsFromPacked(image.constData(), size, units));
            EXPECT_TRUE(units == Decimal::powerOfTen(2 * (size - 1 - at)));
        }
        __int128 units = 1;
        ASSERT_TRUE(rt::unitsFromPacked(QByteArray(size, '\0').constData(), size, units));
        EXPECT_TRUE(units == 0);
    }
}

// A half-byte that is no digit, wherever it lies, and on either side of the 10 bytes.
TEST(DecimalPacked, NoDigitAnywhereIsRefused)
{
    for (const int digits : {5, 19, 21}) {
        const int size = Decimal::packedSize(digits);
        for (int nibble = 0; nibble < 2 * size - 1; ++nibble) {
            QByteArray image(size, '\0');
            image[nibble / 2] = char(nibble % 2 == 0 ? 0xA0 : 0x0F);
            __int128 units = 0;
            EXPECT_FALSE(rt::unitsFromPacked(image.constData(), size, units))
                << digits << " " << nibble;
            EXPECT_THROW(Decimal::fromPacked(image, digits, 2), DecimalOverflow);
        }
    }
    // The sign half-byte may hold anything: only D and B are negative.
    EXPECT_EQ(Decimal::fromPacked(bytes({0x12, 0x3F}), 3, 0), Decimal(123));
    EXPECT_EQ(Decimal::fromPacked(bytes({0x00, 0x0D}), 3, 0), Decimal(0));
}

TEST(DecimalPacked, CorruptImagesAreRefused)
{
    EXPECT_THROW(Decimal::fromPacked(bytes({0x0A, 0x00, 0x00}), 5, 2), DecimalOverflow);
    EXPECT_THROW(Decimal::fromPacked(bytes({0x00, 0x00}), 5, 2), DecimalOverflow);
}

namespace {

// The text of an image through its value, or -1 where the value cannot be read.
std::string textThroughValue(const QByteArray &image, int digits, int places)
{
    try {
        char out[rt::decimalTextSize];
        const Decimal value =
            rt::decimalFromPacked(image.constData(), int(image.size()), digits, places);
        return std::string(out, size_t(rt::writeDecimalText(value, out)));
    } catch (const DecimalOverflow &) {
        return "-1";
    }
}

std::string textStraight(const QByteArray &image, int digits, int places)
{
    char out[rt::decimalTextSize];
    const int n = rt::writePackedText(image.constData(), int(image.size()), digits, places, out);
    return n < 0 ? "-1" : std::string(out, size_t(n));
}

} // namespace

// Exports write a DECIMAL's text from its image's digits: the same text as its value's,
// and a refusal wherever reading the value fails.
TEST(DecimalPacked, TextStraightFromTheImageIsTheValuesText)
{
    const struct
    {
        const char *image; // hex
        int digits, places;
        const char *text;
    } cases[] = {
        {"000c", 3, 0, "0"},
        {"000d", 3, 2, "0.00"}, // a negative zero has no sign
        {"005d", 3, 2, "-0.05"},
        {"12345c", 5, 5, "0.12345"},
        {"12345d", 5, 0, "-12345"},
        {"00000000100f", 11, 2, "1.00"},
        {"0a0c", 3, 0, "-1"},
        {"00ac", 3, 0, "-1"},
        {"000c", 5, 2, "-1"}, // bytes of another size
        {"000c", 3, 4, "-1"}, // more places than digits
        // 39 half-bytes hold one digit more than any value: past it, no value.
        {"900000000000000000000000000000000000000c", 38, 2, "-1"},
        {"099999999999999999999999999999999999999d", 38, 2,
         "-999999999999999999999999999999999999.99"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.image);
        EXPECT_EQ(textStraight(QByteArray::fromHex(c.image), c.digits, c.places), c.text);
    }
    // Random images of every size on both sides of 64 bits, digits or not, any sign.
    uint32_t seed = 7;
    const auto random = [&] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
    for (const int digits : {1, 2, 4, 5, 11, 18, 19, 20, 21, 25, 37}) {
        const int size = Decimal::packedSize(digits);
        for (int round = 0; round < 300; ++round) {
            QByteArray image(size, '\0');
            const bool anyNibble = round % 10 == 0;
            for (int i = 0; i < size; ++i) {
                const unsigned high = anyNibble ? random() % 16 : random() % 10;
                const unsigned low = anyNibble ? random() % 16 : random() % 10;
                image[i] = char(high << 4 | low);
            }
            if (round % 3 == 0) // leading zeros
                std::memset(image.data(), 0, size_t(random() % size));
            if (!anyNibble && round % 2)
                image[size - 1] = char((image[size - 1] & 0xF0) | (round % 4 ? 0x0D : 0x0B));
            for (const int places : {0, 2, digits / 2, digits}) {
                SCOPED_TRACE(image.toHex().toStdString() + " places " + std::to_string(places));
                EXPECT_EQ(textStraight(image, digits, places),
                          textThroughValue(image, digits, places));
            }
        }
    }
}
