/*
 * Does exact decimal arithmetic on a signed 128-bit count of units and a number of decimal places:
 * 12.50 is 1250 units with 2 places. Sums and comparisons first bring both operands to the same
 * places through a table of powers of ten. Results are built by fromUnits, which throws
 * DecimalOverflow when a magnitude reaches 10^38. Giving up places rounds half away from zero,
 * except in truncated(), which cuts. The packed form stores one digit per half byte, with the sign
 * in the last one.
 */
#include "platform/rt/Decimal.h"

#include "platform/rt/DecimalText.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace rt {
namespace {

using u128 = unsigned __int128;

// The last entry, 10^38, still fits unsigned 128 bits, which end near 3.4 * 10^38.
constexpr std::array<u128, 39> makePowers()
{
    std::array<u128, 39> powers{};
    powers[0] = 1;
    for (size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}

constexpr std::array<u128, 39> powerOf10 = makePowers();
constexpr u128 unitsLimit = powerOf10[Decimal::maxDigits]; // magnitudes stay below 10^38

// The negation is done unsigned because the lowest __int128 has no positive counterpart in the
// signed type.
u128 magnitude(__int128 v)
{
    return v < 0 ? u128(0) - u128(v) : u128(v);
}

// The limit is tested before the sign is applied: below 10^38 a magnitude fits the signed type, so
// the conversion keeps its value.
__int128 checked(u128 mag, bool negative)
{
    if (mag >= unitsLimit)
        throw DecimalOverflow("número grande demais");
    return negative ? -__int128(mag) : __int128(mag);
}

int digitCount(u128 v)
{
    int n = 1;
    // The bound on n keeps the index inside the table; a value of 10^38 or more counts as 39
    // digits, and zero counts as one.
    while (n < Decimal::maxDigits + 1 && v >= powerOf10[n])
        ++n;
    return n;
}

// units * 10^shift, or nullopt when it leaves the 38-digit range.
std::optional<__int128> scaledUp(__int128 units, int shift)
{
    // No table entry exists for such a shift, and zero is the one value that survives it.
    if (shift > Decimal::maxDigits)
        return units == 0 ? std::optional<__int128>(0) : std::nullopt;
    const u128 mag = magnitude(units);
    // Compared by division because the product itself could wrap. With shift 37 the quotient is 9,
    // so 9 units pass and 10 do not.
    if (mag > (unitsLimit - 1) / powerOf10[shift])
        return std::nullopt;
    const u128 result = mag * powerOf10[shift];
    return units < 0 ? -__int128(result) : __int128(result);
}

__int128 scaledUpOrThrow(__int128 units, int shift)
{
    const auto result = scaledUp(units, shift);
    if (!result)
        throw DecimalOverflow("número grande demais");
    return *result;
}

// Divides a magnitude by 10^shift, rounding half away from zero.
u128 roundedDown(u128 mag, int shift)
{
    // A magnitude below 10^38 divided by 10^39 or more is under one tenth, which rounds to 0.
    if (shift > Decimal::maxDigits)
        return 0;
    const u128 divisor = powerOf10[shift];
    u128 quotient = mag / divisor;
    // 125 with shift 1 gives 12 and remainder 5, which reaches the half (10 + 1) / 2 = 5, so the
    // result is 13. With shift 0 the divisor is 1 and the added 1 makes the half 1, which the
    // remainder 0 never reaches; a half of 0 would raise every value by one.
    if (mag % divisor >= (divisor + 1) / 2)
        ++quotient;
    return quotient;
}

} // namespace

Decimal::Decimal(long long value) : m_units(value) {}

// The units are taken as already scaled to the given places, so fromUnits(1250, 2) is 12.50.
Decimal Decimal::fromUnits(__int128 units, int places)
{
    if (places < 0 || places > maxDigits)
        throw DecimalOverflow("casas decimais fora do limite");
    Decimal d;
    d.m_units = checked(magnitude(units), units < 0);
    d.m_places = places;
    return d;
}

std::optional<Decimal> Decimal::parse(std::string_view text)
{
    size_t i = 0;
    size_t end = text.size();
    while (i < end && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    while (end > i && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    bool negative = false;
    if (i < end && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    u128 mag = 0;
    int places = 0;
    int significant = 0;
    bool anyDigit = false;
    bool afterPoint = false;
    for (; i < end; ++i) {
        const char c = text[i];
        // A second point falls through to the digit test and makes the text invalid.
        if (c == '.' && !afterPoint) {
            afterPoint = true;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt;
        anyDigit = true;
        if (afterPoint) {
            if (places == maxDigits)
                return std::nullopt;
            ++places;
        }
        // Leading zeros do not use up the digit limit, even after the point: "0.05" has one
        // significant digit but two places. The count is checked before mag grows, which keeps mag
        // below 10^38.
        if (mag != 0 || c != '0')
            ++significant;
        if (significant > maxDigits)
            return std::nullopt;
        mag = mag * 10 + u128(c - '0');
    }
    // Reached without a digit by empty or blank text, a lone sign or a lone point.
    if (!anyDigit)
        return std::nullopt;
    return fromUnits(negative ? -__int128(mag) : __int128(mag), places);
}

std::optional<Decimal> Decimal::parse(const QString &text)
{
    // A character outside Latin-1 is either dropped, which changes the size, or replaced by a
    // question mark, which the parser refuses.
    const QByteArray latin = text.toLatin1();
    if (latin.size() != text.size())
        return std::nullopt;
    return parse(std::string_view(latin.constData(), size_t(latin.size())));
}

Decimal Decimal::rounded(int places) const
{
    if (places < 0 || places > maxDigits)
        throw DecimalOverflow("casas decimais fora do limite");
    // Adding places only appends zeros and is exact, but it throws when the longer number passes
    // 38 digits.
    if (places >= m_places)
        return fromUnits(scaledUpOrThrow(m_units, places - m_places), places);
    return fromUnits(checked(roundedDown(magnitude(m_units), m_places - places), m_units < 0),
                     places);
}

Decimal Decimal::truncated() const
{
    if (m_places == 0)
        return *this;
    // The fraction is cut toward zero: -275 units with 2 places give -2.
    const u128 mag = magnitude(m_units) / powerOf10[m_places];
    return fromUnits(m_units < 0 ? -__int128(mag) : __int128(mag), 0);
}

bool Decimal::fitsIn(int digits, int places) const
{
    return assign(digits, places).has_value();
}

std::optional<Decimal> Decimal::assign(int digits, int places) const
{
    if (digits < 1 || digits > maxDigits || places < 0 || places > digits)
        return std::nullopt;
    try {
        Decimal r = rounded(places);
        // digits counts the places too, and the test follows the rounding because a carry can add
        // a digit: 99.996 for 4 digits and 2 places becomes 10000 units, which is not below 10^4,
        // so it is refused.
        if (magnitude(r.m_units) >= powerOf10[digits])
            return std::nullopt;
        return r;
    } catch (const DecimalOverflow &) {
        return std::nullopt;
    }
}

long long Decimal::toInt64() const
{
    // The fraction goes first, so only the whole part has to lie in the 64-bit range.
    const __int128 whole = truncated().m_units;
    if (whole > __int128(INT64_MAX) || whole < __int128(INT64_MIN))
        throw DecimalOverflow("número grande demais para um inteiro");
    return static_cast<long long>(whole);
}

double Decimal::toDouble() const
{
    // Both conversions and the division may round, so the result is an approximation.
    return double(m_units) / double(powerOf10[m_places]);
}

QString Decimal::toString() const
{
    char text[decimalTextSize];
    return QString::fromLatin1(text, writeDecimalText(*this, text));
}

QString Decimal::toString(int places) const
{
    return rounded(places).toString();
}

QByteArray Decimal::toPacked(int digits, int places) const
{
    // Checked ahead of assign(), which gives nullopt for a bad declaration as well; after this an
    // empty result means the value does not fit.
    if (digits < 1 || digits > maxDigits || places < 0 || places > digits)
        throw DecimalOverflow("declaração decimal inválida");
    const auto value = assign(digits, places);
    if (!value)
        throw DecimalOverflow("valor não cabe no campo decimal");
    QByteArray bytes(packedSize(digits), '\0');
    packUnits(value->m_units, bytes.data(), int(bytes.size()));
    return bytes;
}

__int128 Decimal::powerOfTen(int digits)
{
    if (digits < 0 || digits > maxDigits)
        throw DecimalOverflow("casas decimais fora do limite");
    return __int128(powerOf10[digits]);
}

// Digits are right-aligned against the sign: 12345 in 3 bytes is 12 34 50 in hexadecimal, and
// -12345 is 12 34 5D. Digits beyond the size are dropped at the top, so the caller must have
// checked the range, as toPacked does through assign().
void Decimal::packUnits(__int128 units, char *p, int size)
{
    auto *out = reinterpret_cast<unsigned char *>(p);
    // The clearing supplies the leading zeros, since the loops stop at the last nonzero digit, and
    // put() relies on it because it only sets bits.
    std::memset(out, 0, size);
    // Positive sign is 0 so that a cleared (all-zero) record reads as zero.
    out[size - 1] = units < 0 ? 0x0D : 0x00;
    // Half bytes are numbered from the left, an even number being the high half. The last, 2 *
    // size - 1, is the sign, so the lowest digit goes just before it.
    int nibble = 2 * size - 2;
    const auto put = [&](unsigned digit) {
        out[nibble / 2] |= static_cast<unsigned char>(nibble % 2 == 0 ? digit << 4 : digit);
        --nibble;
    };
    // Most values fit 64 bits, whose division is far cheaper than the 128-bit one; past
    // the lowest digit (beside the sign) they go two digits a byte.
    u128 mag = magnitude(units);
    if (mag <= UINT64_MAX) {
        uint64_t small = uint64_t(mag);
        out[size - 1] |= static_cast<unsigned char>((small % 10) << 4);
        small /= 10;
        for (int i = size - 2; i >= 0 && small != 0; --i, small /= 100) {
            const auto pair = unsigned(small % 100);
            out[i] = static_cast<unsigned char>((pair / 10) << 4 | pair % 10);
        }
        return;
    }
    // Single digits are taken off by 128-bit division only until the rest fits 64 bits.
    for (; nibble >= 0 && mag > UINT64_MAX; mag /= 10)
        put(unsigned(mag % 10));
    for (uint64_t small = uint64_t(mag); nibble >= 0 && small != 0; small /= 10)
        put(unsigned(small % 10));
}

Decimal Decimal::fromPacked(const QByteArray &bytes, int digits, int places)
{
    return decimalFromPacked(bytes.constData(), int(bytes.size()), digits, places);
}

Decimal Decimal::operator-() const
{
    Decimal d = *this;
    // The allowed range is symmetric around zero, so the negated value is in range too.
    d.m_units = -m_units;
    return d;
}

Decimal operator+(const Decimal &a, const Decimal &b)
{
    if (a.m_places == b.m_places)
        return Decimal::fromUnits(a.m_units + b.m_units, a.m_places);
    // The operand with fewer places is scaled up, so no digit is lost: 1.5 + 0.25 adds 150 and 25,
    // giving 175 units with 2 places.
    const int places = std::max(a.m_places, b.m_places);
    const __int128 x = scaledUpOrThrow(a.m_units, places - a.m_places);
    const __int128 y = scaledUpOrThrow(b.m_units, places - b.m_places);
    // Both stay below 10^38 in magnitude, so the sum cannot wrap 128 bits.
    return Decimal::fromUnits(x + y, places);
}

Decimal operator-(const Decimal &a, const Decimal &b)
{
    return a + (-b);
}

Decimal operator*(const Decimal &a, const Decimal &b)
{
    __int128 x = a.m_units;
    __int128 y = b.m_units;
    // Places add up in a product: 1.50 * 2.0 is 150 * 20 = 3000 units with 3 places.
    int places = a.m_places + b.m_places;
    // Trailing zeros carry no information: dropping them keeps the product exact
    // and gives room to larger values.
    auto dropZeros = [&places](__int128 &v, int &own) {
        // Only zeros after the point may go: 2500 units with 2 places become 25 with none, while
        // 2500 with no places stay as they are. The total of places falls along, which keeps the
        // product's value.
        while (own > 0 && v % 10 == 0 && v != 0) {
            v /= 10;
            --own;
            --places;
        }
    };
    int pa = a.m_places;
    int pb = b.m_places;
    __int128 product = 0;
    // Zeros are dropped only when the direct product does not fit, so an ordinary product keeps
    // the places of both factors.
    if (__builtin_mul_overflow(x, y, &product) || magnitude(product) >= unitsLimit) {
        dropZeros(x, pa);
        dropZeros(y, pb);
        if (__builtin_mul_overflow(x, y, &product) || magnitude(product) >= unitsLimit)
            throw DecimalOverflow("produto grande demais");
    }
    if (places > Decimal::maxDigits) {
        // Only digits far below any declared field's places are lost here.
        const u128 mag = roundedDown(magnitude(product), places - Decimal::maxDigits);
        return Decimal::fromUnits(checked(mag, product < 0), Decimal::maxDigits);
    }
    return Decimal::fromUnits(product, places);
}

Decimal operator/(const Decimal &a, const Decimal &b)
{
    if (b.m_units == 0)
        throw DecimalOverflow("divisão por zero");
    const bool negative = (a.m_units < 0) != (b.m_units < 0);
    const u128 dividend = magnitude(a.m_units);
    const u128 divisor = magnitude(b.m_units);
    // a / b = (A / B) * 10^(pb - pa); compute A / B with enough fraction digits
    // that the result has `divisionPlaces` places plus one to round on.
    u128 quotient = dividend / divisor;
    u128 remainder = dividend % divisor;
    // Estimates the digits before the point in the true quotient: those of A / B, moved by the
    // difference in places.
    const int wholeDigits = digitCount(quotient) + b.m_places - a.m_places;
    // A large quotient gets fewer places so that all its digits fit: with 30 whole digits at most
    // 38 - 2 - 30 = 6 places remain.
    const int targetPlaces =
        std::clamp(Decimal::maxDigits - 2 - wholeDigits, 0, Decimal::divisionPlaces);
    // For 1.00 / 3 the units 100 / 3 already carry two places, so targetPlaces - 1 more digits
    // give targetPlaces + 1. When the dividend has more places than that, no digit is added and
    // the final rounding takes off the surplus.
    const int fractionDigits = std::max(targetPlaces + b.m_places - a.m_places + 1, 0);
    // Long division: each turn brings down a zero and yields the next digit of the quotient.
    for (int i = 0; i < fractionDigits; ++i) {
        unsigned digit = 0;
        if (remainder <= ~u128(0) / 10) {
            remainder *= 10;
            digit = unsigned(remainder / divisor);
            remainder %= divisor;
        } else {
            // 10 * remainder would not fit; add it up one divisor at a time.
            u128 acc = 0;
            // acc is below the divisor after each turn, so the next addition fits. Remainder 7
            // with divisor 8 is subtracted from 8 times in ten additions and leaves 6, just as 70
            // / 8 does.
            for (int k = 0; k < 10; ++k) {
                acc += remainder;
                if (acc >= divisor) {
                    acc -= divisor;
                    ++digit;
                }
            }
            remainder = acc;
        }
        // Tested before the multiplication, so the quotient never passes 10^38 - 1.
        if (quotient > (unitsLimit - 1 - digit) / 10)
            throw DecimalOverflow("quociente grande demais");
        quotient = quotient * 10 + digit;
    }
    const int places = fractionDigits + a.m_places - b.m_places;
    // The truncated value has at least one digit more than kept, so rounding it
    // is exact half-away-from-zero rounding of the true quotient.
    return Decimal::fromUnits(checked(quotient, negative), places).rounded(targetPlaces);
}

// Compares values, not their written form: 1.5 and 1.50 are equal.
std::strong_ordering operator<=>(const Decimal &a, const Decimal &b)
{
    if (a.m_places == b.m_places)
        return a.m_units <=> b.m_units;
    if (a.m_places < b.m_places) {
        const auto x = scaledUp(a.m_units, b.m_places - a.m_places);
        // A scaled magnitude that does not fit is larger than any units the other side can hold,
        // so the sign of a alone decides.
        if (!x)
            return a.m_units < 0 ? std::strong_ordering::less : std::strong_ordering::greater;
        return *x <=> b.m_units;
    }
    const auto y = scaledUp(b.m_units, a.m_places - b.m_places);
    // Here b is the side that is too large, so its sign decides the opposite way.
    if (!y)
        return b.m_units < 0 ? std::strong_ordering::greater : std::strong_ordering::less;
    return a.m_units <=> *y;
}

} // namespace rt
