#include "platform/rt/DecimalText.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace rt {

namespace {

using u128 = unsigned __int128;

// Writes the digits of v backwards from `end`; returns where they start.
char *digitsBefore(char *end, u128 v)
{
    // Most values fit 64 bits, whose division is far cheaper than 128-bit division.
    while (v > std::numeric_limits<uint64_t>::max()) {
        *--end = char('0' + int(v % 10));
        v /= 10;
    }
    uint64_t small = uint64_t(v);
    do {
        *--end = char('0' + int(small % 10));
        small /= 10;
    } while (small != 0);
    return end;
}

} // namespace

int writeDecimalText(const Decimal &value, char *out)
{
    const __int128 units = value.units();
    const int places = value.places();
    char digits[decimalTextSize];
    char *const end = digits + decimalTextSize;
    char *first = digitsBefore(end, units < 0 ? u128(0) - u128(units) : u128(units));
    while (places > 0 && end - first <= places)
        *--first = '0';
    char *o = out;
    if (units < 0)
        *o++ = '-';
    const int whole = int(end - first) - places;
    std::memcpy(o, first, size_t(whole));
    o += whole;
    if (places > 0) {
        *o++ = '.';
        std::memcpy(o, first + whole, size_t(places));
        o += places;
    }
    return int(o - out);
}

namespace {

// The digits of a packed image into `mag`; false when a half-byte is no digit. The last
// byte holds the lowest digit and the sign.
template <class Magnitude> bool packedMagnitude(const unsigned char *in, int size, Magnitude &mag)
{
    mag = 0;
    for (int i = 0; i < size - 1; ++i) {
        const unsigned high = in[i] >> 4;
        const unsigned low = in[i] & 0x0F;
        if (high > 9 || low > 9)
            return false;
        mag = mag * 100 + high * 10 + low;
    }
    const unsigned last = in[size - 1] >> 4;
    if (last > 9)
        return false;
    mag = mag * 10 + last;
    return true;
}

} // namespace

bool unitsFromPacked(const char *bytes, int size, __int128 &units)
{
    // A cleared field is most of a new record's: zero without unpacking its digits.
    if (packedIsZero(bytes, size)) {
        units = 0;
        return true;
    }
    const auto *in = reinterpret_cast<const unsigned char *>(bytes);
    const unsigned sign = in[size - 1] & 0x0F;
    const bool negative = sign == 0x0D || sign == 0x0B;
    // Up to 19 digits (10 bytes) the magnitude fits 64 bits, whose products are far
    // cheaper than 128-bit ones: the common case of every record read.
    if (size <= 10) {
        uint64_t mag = 0;
        if (!packedMagnitude(in, size, mag))
            return false;
        units = negative ? -__int128(mag) : __int128(mag);
        return true;
    }
    u128 mag = 0;
    if (!packedMagnitude(in, size, mag))
        return false;
    units = negative ? -__int128(mag) : __int128(mag);
    return true;
}

Decimal decimalFromPacked(const char *bytes, int size, int digits, int places)
{
    if (digits < 1 || digits > Decimal::maxDigits || places < 0 || places > digits ||
        size != Decimal::packedSize(digits))
        throw DecimalOverflow("campo decimal com tamanho inválido");
    __int128 units = 0;
    if (!unitsFromPacked(bytes, size, units))
        throw DecimalOverflow("campo decimal corrompido");
    return Decimal::fromUnits(units, places);
}

int writePackedText(const char *bytes, int size, int digits, int places, char *out)
{
    if (digits < 1 || digits > Decimal::maxDigits || places < 0 || places > digits ||
        size != Decimal::packedSize(digits))
        return -1;
    const auto *in = reinterpret_cast<const unsigned char *>(bytes);
    // Every half-byte but the last (the sign) is a digit, the highest first.
    char text[2 * (Decimal::maxDigits / 2 + 1)];
    int count = 0;
    int firstSignificant = -1;
    const auto take = [&](unsigned digit) {
        if (digit != 0 && firstSignificant < 0)
            firstSignificant = count;
        text[count++] = char('0' + digit);
    };
    for (int i = 0; i + 1 < size; ++i) {
        const unsigned high = in[i] >> 4;
        const unsigned low = in[i] & 0x0F;
        if (high > 9 || low > 9)
            return -1;
        take(high);
        take(low);
    }
    const unsigned last = in[size - 1] >> 4;
    if (last > 9)
        return -1;
    take(last);
    if (firstSignificant == 0 && count > Decimal::maxDigits)
        return -1; // past the most digits a Decimal holds
    const unsigned sign = in[size - 1] & 0x0F;
    char *o = out;
    if ((sign == 0x0D || sign == 0x0B) && firstSignificant >= 0)
        *o++ = '-'; // a zero has no sign
    // The whole part keeps one digit at least.
    const int wholeEnd = count - places;
    if (wholeEnd <= 0)
        *o++ = '0';
    for (int i = std::min(firstSignificant < 0 ? count : firstSignificant, wholeEnd - 1);
         i >= 0 && i < wholeEnd; ++i)
        *o++ = text[i];
    if (places > 0) {
        *o++ = '.';
        for (int i = wholeEnd; i < count; ++i)
            *o++ = text[i];
    }
    return int(o - out);
}

} // namespace rt
