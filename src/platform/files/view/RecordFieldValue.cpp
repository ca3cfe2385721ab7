#include "platform/files/view/RecordFieldValue.h"

#include "platform/files/Cp1252.h"
#include "platform/files/RecordBase.h"

#include <cstring>

namespace files {

namespace {

template <class T> long long readInteger(const char *p)
{
    T value;
    std::memcpy(&value, p, sizeof value); // images are little-endian, as the machines we run on
    return static_cast<long long>(value);
}

} // namespace

expr::Value::Kind RecordFieldValue::kindOf(FieldType type)
{
    switch (type) {
    case FieldType::String:
    case FieldType::CString:
    case FieldType::Group:
        return expr::Value::Kind::String;
    default:
        return expr::Value::Kind::Number;
    }
}

expr::Value RecordFieldValue::read(const RecordBase &record, int field)
{
    const FieldInfo &f = record.layout().fields[size_t(field)];
    const char *p = record.data() + f.offset;
    switch (f.type) {
    case FieldType::Byte:
        return expr::Value::number(readInteger<uint8_t>(p));
    case FieldType::Short:
        return expr::Value::number(readInteger<int16_t>(p));
    case FieldType::UShort:
        return expr::Value::number(readInteger<uint16_t>(p));
    case FieldType::Long:
        return expr::Value::number(readInteger<int32_t>(p));
    case FieldType::ULong:
        return expr::Value::number(readInteger<uint32_t>(p));
    case FieldType::Decimal:
        try {
            return expr::Value::number(
                rt::Decimal::fromPacked(QByteArray(p, f.size), f.digits, f.places));
        } catch (const rt::DecimalOverflow &) {
            return expr::Value::number(0); // damaged bytes: the read reports them, not a filter
        }
    case FieldType::CString:
        return expr::Value::string(cp1252::decode(p, int(strnlen(p, size_t(f.size)))));
    case FieldType::String:
    case FieldType::Group:
        break;
    }
    return expr::Value::string(cp1252::decode(p, f.size));
}

} // namespace files
