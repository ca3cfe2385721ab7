#include "platform/rt/DecimalText.h"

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

Decimal decimalFromPacked(const char *bytes, int size, int digits, int places)
{
    if (digits < 1 || digits > Decimal::maxDigits || places < 0 || places > digits ||
        size != Decimal::packedSize(digits))
        throw DecimalOverflow("campo decimal com tamanho inválido");
    const auto *in = reinterpret_cast<const unsigned char *>(bytes);
    u128 mag = 0;
    for (int nibble = 0; nibble < 2 * size - 1; ++nibble) {
        const unsigned digit = (nibble % 2 == 0) ? (in[nibble / 2] >> 4) : (in[nibble / 2] & 0x0F);
        if (digit > 9)
            throw DecimalOverflow("campo decimal corrompido");
        mag = mag * 10 + digit;
    }
    const unsigned sign = in[size - 1] & 0x0F;
    const bool negative = (sign == 0x0D || sign == 0x0B) && mag != 0;
    return Decimal::fromUnits(negative ? -__int128(mag) : __int128(mag), places);
}

} // namespace rt
