/*
 * Gives a packed decimal field in a record image the behaviour of an rt::Decimal. Reads unpack the
 * bytes through value() and writes pack them through operator=(const rt::Decimal &), so the object
 * holds no number itself. The other assignments, the arithmetic and the comparisons are built on
 * those two.
 */
#pragma once

#include "platform/files/FieldBase.h"
#include "platform/rt/Decimal.h"

namespace files {

// DECIMAL(digits, places): packed decimal in the image. Assignment rounds half away
// from zero to the field's places; a value with too many digits keeps its low-order
// digits, as a packed field of that size would.
class DecimalField : public FieldBase
{
public:
    DecimalField(RecordBase *record, const char *name, int digits, int places,
                 FieldOptions options = {});
    DecimalField(const DecimalField &) = default;

    int digits() const { return m_digits; }
    int places() const { return m_places; }

    // Unpacks anew at each call. Bytes that are no packed number give 0 and set error 100, so even
    // a comparison can change the context's error state.
    rt::Decimal value() const;
    operator rt::Decimal() const { return value(); }
    // With 5 digits and 2 places, 1234.567 rounds to 123457 units; the limit is 100000, so the
    // remainder 23457 is stored, which reads as 234.57. A negative value keeps its sign.
    DecimalField &operator=(const rt::Decimal &v);
    DecimalField &operator=(long long v) { return *this = rt::Decimal(v); }
    // Needed because FieldBase deletes its assignment, which would delete the implicit one here
    // too. The value is fitted to this field's own digits and places, and the field stays bound to
    // its own bytes.
    DecimalField &operator=(const DecimalField &other) { return *this = other.value(); }
    DecimalField &operator+=(const rt::Decimal &v) { return *this = value() + v; }
    DecimalField &operator-=(const rt::Decimal &v) { return *this = value() - v; }

    // The element is returned by value but views the same image, so assigning to it changes the
    // record. Indexes start at 0, and one outside the dimension throws std::out_of_range.
    DecimalField operator[](int i) const
    {
        DecimalField element(*this);
        element.moveToElement(i);
        return element;
    }

    // Arithmetic and comparison straight on fields: `pro.PRECO * mov.QUANTIDADE`.
    friend rt::Decimal operator+(const DecimalField &a, const rt::Decimal &b)
    {
        return a.value() + b;
    }
    friend rt::Decimal operator-(const DecimalField &a, const rt::Decimal &b)
    {
        return a.value() - b;
    }
    friend rt::Decimal operator*(const DecimalField &a, const rt::Decimal &b)
    {
        return a.value() * b;
    }
    friend rt::Decimal operator/(const DecimalField &a, const rt::Decimal &b)
    {
        return a.value() / b;
    }
    friend rt::Decimal operator+(const rt::Decimal &a, const DecimalField &b)
    {
        return a + b.value();
    }
    friend rt::Decimal operator-(const rt::Decimal &a, const DecimalField &b)
    {
        return a - b.value();
    }
    friend rt::Decimal operator*(const rt::Decimal &a, const DecimalField &b)
    {
        return a * b.value();
    }
    friend rt::Decimal operator/(const rt::Decimal &a, const DecimalField &b)
    {
        return a / b.value();
    }
    // Two fields need overloads of their own: the mixed forms above would each convert one
    // operand, and the call would be ambiguous.
    friend rt::Decimal operator+(const DecimalField &a, const DecimalField &b)
    {
        return a.value() + b.value();
    }
    friend rt::Decimal operator-(const DecimalField &a, const DecimalField &b)
    {
        return a.value() - b.value();
    }
    friend rt::Decimal operator*(const DecimalField &a, const DecimalField &b)
    {
        return a.value() * b.value();
    }
    friend rt::Decimal operator/(const DecimalField &a, const DecimalField &b)
    {
        return a.value() / b.value();
    }
    // C++20 also tries this with the operands swapped, so a Decimal on the left needs no second
    // overload.
    friend bool operator==(const DecimalField &a, const rt::Decimal &b) { return a.value() == b; }
    friend bool operator==(const DecimalField &a, const DecimalField &b)
    {
        return a.value() == b.value();
    }
    friend std::strong_ordering operator<=>(const DecimalField &a, const rt::Decimal &b)
    {
        return a.value() <=> b;
    }
    friend std::strong_ordering operator<=>(const DecimalField &a, const DecimalField &b)
    {
        return a.value() <=> b.value();
    }

private:
    int m_digits;
    int m_places;
};

} // namespace files
