#pragma once

#include <QByteArray>
#include <QString>
#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace rt {

// Thrown when a result does not fit the 38 significant digits a Decimal can hold,
// or on division by zero. Declared-size overflow is reported by fitsIn()/assign().
class DecimalOverflow : public std::overflow_error
{
public:
    using std::overflow_error::overflow_error;
};

// Exact fixed-point number: a signed 128-bit count of units of 10^-places.
// Arithmetic never goes through binary floating point. Results of + - * keep
// every digit; division keeps `divisionPlaces` places (rounded half away from
// zero); assignment to a declared DECIMAL(digits, places) rounds the same way.
class Decimal
{
public:
    static constexpr int maxDigits = 38;
    static constexpr int divisionPlaces = 16;

    constexpr Decimal() = default;
    Decimal(long long value); // NOLINT: integers convert implicitly, as in the runtime
    // Binary floating point would silently truncate or lose digits: refused.
    template <std::floating_point F> Decimal(F) = delete;
    static Decimal fromUnits(__int128 units, int places);

    // "123", "-1.5", "+0.25", ".5": C locale, no grouping. nullopt when not a number.
    static std::optional<Decimal> parse(std::string_view text);
    static std::optional<Decimal> parse(const QString &text);

    __int128 units() const { return m_units; }
    int places() const { return m_places; }
    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }
    int sign() const { return m_units < 0 ? -1 : (m_units > 0 ? 1 : 0); }

    // Same value with exactly `places` places, rounding half away from zero.
    Decimal rounded(int places) const;
    // Integer part, truncated toward zero (the runtime's INT).
    Decimal truncated() const;
    // True when the value, rounded to `places`, has at most `digits` digits.
    bool fitsIn(int digits, int places) const;
    // The value as a DECIMAL(digits, places) receives it: rounded; nullopt on overflow.
    std::optional<Decimal> assign(int digits, int places) const;

    long long toInt64() const; // truncated toward zero; throws DecimalOverflow if it does not fit
    double toDouble() const;   // for charts and screen geometry only, never for storage

    // Plain text, C locale: "-1234.50" with exactly places() places ("0" when places()==0).
    QString toString() const;
    // Plain text with `places` places (rounded).
    QString toString(int places) const;

    // Packed BCD image of DECIMAL(digits, places): digits / 2 + 1 bytes, two digits
    // a byte, most significant first, sign in the last half-byte. The value is
    // rounded to `places`; throws DecimalOverflow when it does not fit.
    static int packedSize(int digits) { return digits / 2 + 1; }
    QByteArray toPacked(int digits, int places) const;
    // Units already scaled to the field's places, packed into `size` bytes (no checks).
    static void packUnits(__int128 units, char *out, int size);
    // 10^digits, 0 to maxDigits: the first magnitude a DECIMAL of `digits` cannot hold.
    static __int128 powerOfTen(int digits);
    static Decimal fromPacked(const QByteArray &bytes, int digits, int places);

    Decimal operator-() const;
    friend Decimal operator+(const Decimal &a, const Decimal &b);
    friend Decimal operator-(const Decimal &a, const Decimal &b);
    friend Decimal operator*(const Decimal &a, const Decimal &b);
    friend Decimal operator/(const Decimal &a, const Decimal &b);
    Decimal &operator+=(const Decimal &b) { return *this = *this + b; }
    Decimal &operator-=(const Decimal &b) { return *this = *this - b; }
    Decimal &operator*=(const Decimal &b) { return *this = *this * b; }
    Decimal &operator/=(const Decimal &b) { return *this = *this / b; }

    friend std::strong_ordering operator<=>(const Decimal &a, const Decimal &b);
    friend bool operator==(const Decimal &a, const Decimal &b)
    {
        return (a <=> b) == std::strong_ordering::equal;
    }

private:
    __int128 m_units = 0;
    int m_places = 0;
};

} // namespace rt
