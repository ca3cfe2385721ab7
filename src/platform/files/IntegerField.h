#pragma once

#include "platform/files/FieldBase.h"
#include "platform/rt/Decimal.h"

#include <cstdint>
#include <cstring>

namespace files {

// BYTE, SHORT, USHORT, LONG and ULONG fields: little-endian in the image, read and
// written as plain integers (`pro.CODIGOFILIAL = 3; int n = pro.CODIGOFILIAL + 1;`).
template <class V, FieldType Type> class IntegerField : public FieldBase
{
public:
    using value_type = V;

    IntegerField(RecordBase *record, const char *name, FieldOptions options = {})
        : FieldBase(record, name, Type, sizeof(V), options)
    {}
    IntegerField(const IntegerField &) = default;

    V value() const
    {
        V v;
        std::memcpy(&v, bytes(), sizeof(V)); // the image is little-endian, as the host
        return v;
    }
    operator V() const { return value(); }

    // Out-of-range values wrap as the runtime's assignment to a smaller type does.
    IntegerField &operator=(long long v)
    {
        V stored = static_cast<V>(v);
        std::memcpy(bytes(), &stored, sizeof(V));
        return *this;
    }
    IntegerField &operator=(const IntegerField &other) { return *this = other.value(); }
    IntegerField &operator=(const rt::Decimal &v) { return *this = v.toInt64(); }

    IntegerField &operator+=(long long v) { return *this = value() + v; }
    IntegerField &operator-=(long long v) { return *this = value() - v; }
    IntegerField &operator++() { return *this = value() + 1; }
    IntegerField &operator--() { return *this = value() - 1; }

    // Element i (0-based) of an array field.
    IntegerField operator[](int i) const
    {
        IntegerField element(*this);
        element.moveToElement(i);
        return element;
    }
};

using ByteField = IntegerField<uint8_t, FieldType::Byte>;
using ShortField = IntegerField<int16_t, FieldType::Short>;
using UShortField = IntegerField<uint16_t, FieldType::UShort>;
using LongField = IntegerField<int32_t, FieldType::Long>;
using ULongField = IntegerField<uint32_t, FieldType::ULong>;

} // namespace files
