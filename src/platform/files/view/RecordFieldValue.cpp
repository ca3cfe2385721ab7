/*
 * Reads one field straight from the bytes of a record buffer, as a number or as text. read() picks
 * the way by the field's kind and leaves the work to number() or storedText(); the field argument
 * is an index into the record's layout.
 */
#include "platform/files/view/RecordFieldValue.h"

#include "platform/files/Cp1252.h"
#include "platform/files/RecordBase.h"
#include "platform/rt/DecimalText.h"

#include <cstring>

namespace files {

namespace {

template <class T> long long readInteger(const char *p)
{
    // Copying the bytes avoids a misaligned access, since a field may start at any offset.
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
    // Types not listed above count as numbers; number() gives 0 for those it has no case for.
    default:
        return expr::Value::Kind::Number;
    }
}

expr::Value RecordFieldValue::read(const RecordBase &record, int field)
{
    const FieldInfo &f = record.layout().fields[size_t(field)];
    if (isText(f.type)) {
        const QByteArrayView bytes = storedText(record, field);
        return expr::Value::string(cp1252::decode(bytes.data(), int(bytes.size())));
    }
    return expr::Value::number(number(record, field));
}

rt::Decimal RecordFieldValue::number(const RecordBase &record, int field)
{
    const FieldInfo &f = record.layout().fields[size_t(field)];
    const char *p = record.data() + f.offset;
    switch (f.type) {
    case FieldType::Byte:
        return readInteger<uint8_t>(p);
    case FieldType::Short:
        return readInteger<int16_t>(p);
    case FieldType::UShort:
        return readInteger<uint16_t>(p);
    case FieldType::Long:
        return readInteger<int32_t>(p);
    case FieldType::ULong:
        return readInteger<uint32_t>(p);
    case FieldType::Decimal:
        try {
            return rt::decimalFromPacked(p, f.size, f.digits, f.places);
        } catch (const rt::DecimalOverflow &) {
            return 0; // damaged bytes: the read reports them, not a filter
        }
    default:
        return 0;
    }
}

// The view points into the record's own buffer, so it holds only while the record exists and is
// not changed; read() decodes it into a string of its own.
QByteArrayView RecordFieldValue::storedText(const RecordBase &record, int field)
{
    const FieldInfo &f = record.layout().fields[size_t(field)];
    const char *p = record.data() + f.offset;
    // The size bounds the search for the end: a text that fills its field has no terminating zero.
    if (f.type == FieldType::CString)
        return QByteArrayView(p, qsizetype(strnlen(p, size_t(f.size))));
    return QByteArrayView(p, f.size);
}

} // namespace files
