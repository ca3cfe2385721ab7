#pragma once

#include "platform/rt/Decimal.h"

#include <cstdint>
#include <cstring>

namespace rt {

// Decimal conversions on the hot paths of exports and record reads, without allocating.

// Room for any Decimal's plain text: its digits, a sign, a point and a leading zero.
constexpr int decimalTextSize = Decimal::maxDigits + 3;

// Writes the text of value.toString() into `out` (decimalTextSize chars); returns its length.
int writeDecimalText(const Decimal &value, char *out);

// Every byte 0, as a cleared packed image is (zero): read eight or four at a time, the
// two loads overlapping where the size is no multiple of them. Inline: most fields of a
// new record are cleared, and each is asked.
inline bool packedIsZero(const char *bytes, int size)
{
    if (size >= 8 && size <= 16) {
        uint64_t first = 0, last = 0;
        std::memcpy(&first, bytes, 8);
        std::memcpy(&last, bytes + size - 8, 8);
        return (first | last) == 0;
    }
    if (size >= 4 && size < 8) {
        uint32_t first = 0, last = 0;
        std::memcpy(&first, bytes, 4);
        std::memcpy(&last, bytes + size - 4, 4);
        return (first | last) == 0;
    }
    unsigned char any = 0;
    for (int i = 0; i < size; ++i)
        any |= static_cast<unsigned char>(bytes[i]);
    return any == 0;
}

// The units of a packed image of `size` bytes (sign half-byte D or B: negative); false
// when a digit half-byte holds no digit.
bool unitsFromPacked(const char *bytes, int size, __int128 &units);

// Decimal::fromPacked() reading the bytes in place (a record image's field).
Decimal decimalFromPacked(const char *bytes, int size, int digits, int places);

// Writes the text of decimalFromPacked(bytes, size, digits, places).toString() into `out`
// (decimalTextSize chars) straight from the digits; returns its length, or -1 where
// decimalFromPacked() throws.
int writePackedText(const char *bytes, int size, int digits, int places, char *out);

} // namespace rt
