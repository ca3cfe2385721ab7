#pragma once

#include "platform/rt/Decimal.h"

namespace rt {

// Decimal conversions on the hot paths of exports and record reads, without allocating.

// Room for any Decimal's plain text: its digits, a sign, a point and a leading zero.
constexpr int decimalTextSize = Decimal::maxDigits + 3;

// Writes the text of value.toString() into `out` (decimalTextSize chars); returns its length.
int writeDecimalText(const Decimal &value, char *out);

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
