/*
 * Moves values between the raw bytes of a record buffer and the expression values that forms work
 * with, using the field's layout entry for its type, offset and size. A caller with a new value
 * asks fits or holdsText first, because write returns nothing and leaves the field unchanged when
 * a number has too many digits. Numbers and text take different paths: numbers are checked by
 * range or digits, while text is encoded to the field's length.
 */
#include "platform/win/browse/FieldAccess.h"

#include "platform/files/Cp1252.h"
#include "platform/files/RecordBase.h"
#include "platform/files/view/RecordFieldValue.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace win {

files::expr::Value FieldAccess::read(const files::RecordBase &record, int field)
{
    return files::RecordFieldValue::read(record, field);
}

bool FieldAccess::isText(const files::RecordBase &record, int field)
{
    const auto type = record.fieldInfo(field).type;
    return type == files::FieldType::String || type == files::FieldType::CString ||
           type == files::FieldType::Group;
}

bool FieldAccess::holdsText(const files::RecordBase &record, int field, const QString &text)
{
    const files::FieldInfo &info = record.fieldInfo(field);
    if (info.type == files::FieldType::String)
        return text.size() <= info.size;
    if (info.type == files::FieldType::CString)
        return text.size() < info.size; // room for the ending zero
    return false;
}

// Text passes at once because write cuts it to the field's size; holdsText is the check for its
// length.
bool FieldAccess::fits(const files::RecordBase &record, int field, const files::expr::Value &value)
{
    const files::FieldInfo &info = record.fieldInfo(field);
    if (isText(record, field))
        return true;
    const rt::Decimal number = value.toNumber();
    if (info.type == files::FieldType::Decimal)
        return number.fitsIn(info.digits, info.places);
    // Eighteen digits stay below the 64-bit limit of about 9.2 × 10^18, so the conversion that
    // follows cannot overflow before the type's own range is tested.
    if (!number.truncated().fitsIn(18, 0))
        return false;
    const long long v = number.toInt64();
    switch (info.type) {
    case files::FieldType::Byte:
        return v >= 0 && v <= 255;
    case files::FieldType::Short:
        return v >= -32768 && v <= 32767;
    case files::FieldType::UShort:
        return v >= 0 && v <= 65535;
    case files::FieldType::Long:
        return v >= INT32_MIN && v <= INT32_MAX;
    case files::FieldType::ULong:
        return v >= 0 && v <= UINT32_MAX;
    default:
        return true;
    }
}

void FieldAccess::write(files::RecordBase &record, int field, const files::expr::Value &value)
{
    const files::FieldInfo &info = record.fieldInfo(field);
    char *bytes = record.data() + info.offset;
    switch (info.type) {
    case files::FieldType::Byte:
    case files::FieldType::Short:
    case files::FieldType::UShort:
    case files::FieldType::Long:
    case files::FieldType::ULong: {
        const rt::Decimal number = value.toNumber();
        if (!number.truncated().fitsIn(18, 0))
            break;
        const long long v = number.toInt64();
        // Copying the low bytes keeps the sign of a value within the type's range: -2 in a
        // two-byte Short becomes FE FF. The range itself is not tested here.
        std::memcpy(bytes, &v, size_t(info.size)); // little-endian: the low bytes
        break;
    }
    case files::FieldType::Decimal: {
        const rt::Decimal number = value.toNumber();
        if (!number.fitsIn(info.digits, info.places))
            break; // refused before it gets here; never a wrapped amount
        const QByteArray packed = number.toPacked(info.digits, info.places);
        std::memcpy(bytes, packed.constData(),
                    size_t(std::min<qsizetype>(packed.size(), info.size)));
        break;
    }
    case files::FieldType::String:
        files::cp1252::encode(value.toText(), bytes, info.size, ' ');
        break;
    case files::FieldType::CString: {
        // The last byte stays zero because encoding gets one byte less than the field: ten bytes
        // hold nine characters, the same limit that holdsText applies.
        std::memset(bytes, 0, size_t(info.size));
        files::cp1252::encode(value.toText(), bytes, info.size - 1, '\0');
        break;
    }
    case files::FieldType::Group:
        break;
    }
}

} // namespace win
