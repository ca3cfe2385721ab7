/*
 * Carries a linking field between a record image and a neutral value, so that a parent's field can
 * be compared with, or copied into, a child's field of another width. Reading turns the five
 * integer types into a 64-bit number and everything else into bytes. Writing passes through fits()
 * first, so a refused value leaves the record as it was. Of the two comparisons, the exact one
 * serves to detect a changed link.
 */
#include "data/integrity/LinkValue.h"

#include "platform/files/Cp1252.h"
#include "platform/files/NoCaseCollation.h"
#include "platform/files/RecordBase.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace data {

namespace {

// Copies the bytes out instead of casting the pointer, since a field's offset in the record need
// not be aligned for V.
template <class V> qint64 readAs(const char *at)
{
    V v;
    std::memcpy(&v, at, sizeof(V));
    return v;
}

template <class V> bool writeAs(char *at, qint64 n)
{
    // The limits are compared as qint64, which is exact for the types of up to 32 bits used here.
    // An unsigned 64-bit V would turn its maximum into -1 and refuse everything.
    if (n < qint64(std::numeric_limits<V>::min()) || n > qint64(std::numeric_limits<V>::max()))
        return false;
    const V v = static_cast<V>(n);
    std::memcpy(at, &v, sizeof(V));
    return true;
}

bool isTextType(files::FieldType type)
{
    return type == files::FieldType::String || type == files::FieldType::CString;
}

// Drops zero bytes as well as blanks, so that differently padded strings meet: "AB" followed by
// two blanks and "AB" followed by two zeros both become "AB".
QByteArray withoutTrailingBlanks(QByteArray bytes)
{
    qsizetype n = bytes.size();
    while (n > 0 && (bytes[n - 1] == ' ' || bytes[n - 1] == '\0'))
        --n;
    bytes.truncate(n);
    return bytes;
}

bool fitsNumber(files::FieldType type, qint64 n)
{
    using files::FieldType;
    switch (type) {
    case FieldType::Byte:
        return n >= 0 && n <= std::numeric_limits<uint8_t>::max();
    case FieldType::Short:
        return n >= std::numeric_limits<int16_t>::min() && n <= std::numeric_limits<int16_t>::max();
    case FieldType::UShort:
        return n >= 0 && n <= std::numeric_limits<uint16_t>::max();
    case FieldType::Long:
        return n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max();
    case FieldType::ULong:
        return n >= 0 && n <= std::numeric_limits<uint32_t>::max();
    // No number goes into a field outside the five integer types.
    default:
        return false;
    }
}

} // namespace

LinkValue LinkValue::ofNumber(qint64 n)
{
    LinkValue v;
    v.m_number = n;
    return v;
}

LinkValue LinkValue::ofText(QByteArray bytes)
{
    LinkValue v;
    v.m_text = true;
    v.m_bytes = std::move(bytes);
    return v;
}

LinkValue LinkValue::read(const files::RecordBase &record, int field)
{
    using files::FieldType;
    const auto &info = record.fieldInfo(field);
    const char *at = record.data() + info.offset;
    switch (info.type) {
    case FieldType::Byte:
        return ofNumber(readAs<uint8_t>(at));
    case FieldType::Short:
        return ofNumber(readAs<int16_t>(at));
    case FieldType::UShort:
        return ofNumber(readAs<uint16_t>(at));
    case FieldType::Long:
        return ofNumber(readAs<int32_t>(at));
    case FieldType::ULong:
        return ofNumber(readAs<uint32_t>(at));
    case FieldType::String:
        return ofText(QByteArray(at, info.size));
    case FieldType::CString:
        // The length is bounded by the field size, because a string that fills its field may have
        // no terminating zero.
        return ofText(QByteArray(at, qsizetype(strnlen(at, size_t(info.size)))));
    default:
        // Other types travel as raw bytes marked as text. They can be compared, but fits() refuses
        // to write them back, since isTextType() does not count them as text.
        return ofText(QByteArray(at, info.size));
    }
}

bool LinkValue::fits(const files::RecordBase &record, int field) const
{
    const auto &info = record.fieldInfo(field);
    // Text never goes into a number field, nor a number into a text field. Text of any length
    // passes, because write() cuts it to the field.
    if (isTextType(info.type) != m_text)
        return false;
    return m_text || fitsNumber(info.type, m_number);
}

bool LinkValue::write(files::RecordBase &record, int field) const
{
    using files::FieldType;
    if (!fits(record, field))
        return false;
    const auto &info = record.fieldInfo(field);
    char *at = record.data() + info.offset;
    switch (info.type) {
    case FieldType::Byte:
        return writeAs<uint8_t>(at, m_number);
    case FieldType::Short:
        return writeAs<int16_t>(at, m_number);
    case FieldType::UShort:
        return writeAs<uint16_t>(at, m_number);
    case FieldType::Long:
        return writeAs<int32_t>(at, m_number);
    case FieldType::ULong:
        return writeAs<uint32_t>(at, m_number);
    case FieldType::String: {
        // Fills the field to its full width with blanks: "ABC" into 5 bytes is stored with two
        // blanks behind it.
        const auto n = std::min<qsizetype>(m_bytes.size(), info.size);
        std::memcpy(at, m_bytes.constData(), size_t(n));
        std::memset(at + n, ' ', size_t(info.size - n));
        return true;
    }
    case FieldType::CString: {
        // One byte stays reserved for the terminating zero, so a field of 5 bytes takes at most 4
        // characters.
        const auto n = std::min<qsizetype>(m_bytes.size(), info.size - 1);
        std::memcpy(at, m_bytes.constData(), size_t(n));
        std::memset(at + n, 0, size_t(info.size - n));
        return true;
    }
    default:
        return false;
    }
}

bool LinkValue::operator==(const LinkValue &other) const
{
    if (m_text != other.m_text)
        return false;
    return m_text ? m_bytes == other.m_bytes : m_number == other.m_number;
}

bool LinkValue::sameInKey(const LinkValue &other, bool noCase) const
{
    if (m_text != other.m_text)
        return false;
    if (!m_text)
        return m_number == other.m_number;
    const QByteArray a = withoutTrailingBlanks(m_bytes);
    const QByteArray b = withoutTrailingBlanks(other.m_bytes);
    if (!noCase)
        return a == b;
    const QByteArray ua = files::cp1252::decode(a.constData(), int(a.size())).toUtf8();
    const QByteArray ub = files::cp1252::decode(b.constData(), int(b.size())).toUtf8();
    return files::compareNoCaseUtf8(int(ua.size()), ua.constData(), int(ub.size()),
                                    ub.constData()) == 0;
}

} // namespace data
