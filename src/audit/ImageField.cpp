/*
 * Reads one field out of a record image by the offset, size and type of its declaration, for
 * comparison and display. same() and format() pick the text, decimal or integer reading by the
 * field's type. The declaration is held by reference, so the layout it comes from must outlive the
 * ImageField. Images shorter than the record should go through recordPart first.
 */
#include "audit/ImageField.h"

#include "platform/files/Cp1252.h"
#include "platform/rt/Decimal.h"
#include "platform/rt/Picture.h"
#include "platform/rt/Text.h"

#include <QtEndian>
#include <cstring>

namespace audit {

QByteArray recordPart(const QByteArray &image, int size)
{
    QByteArray part = image.left(size);
    if (part.size() < size)
        part.append(size - part.size(), '\0');
    return part;
}

QByteArray ImageField::bytes(const QByteArray &image) const
{
    // An image that ends early gives fewer bytes than the field's size, and integer() reads its
    // bytes without checking the count.
    return image.mid(m_info.offset, m_info.size);
}

bool ImageField::isText() const
{
    return m_info.type == files::FieldType::String || m_info.type == files::FieldType::CString;
}

long long ImageField::integer(const QByteArray &image) const
{
    const QByteArray b = bytes(image);
    const auto *p = reinterpret_cast<const uchar *>(b.constData());
    switch (m_info.type) {
    case files::FieldType::Byte:
        return p[0];
    case files::FieldType::Short:
        return qFromLittleEndian<qint16>(p);
    case files::FieldType::UShort:
        return qFromLittleEndian<quint16>(p);
    case files::FieldType::Long:
        return qFromLittleEndian<qint32>(p);
    case files::FieldType::ULong:
        return qFromLittleEndian<quint32>(p);
    default:
        return 0;
    }
}

std::optional<rt::Decimal> ImageField::decimal(const QByteArray &image) const
{
    try {
        return rt::Decimal::fromPacked(bytes(image), m_info.digits, m_info.places);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

QString ImageField::text(const QByteArray &image) const
{
    const QByteArray b = bytes(image);
    int n = int(b.size());
    if (m_info.type == files::FieldType::CString) {
        // A CString ends at its first zero byte and what lies behind it is leftover; without a
        // zero byte the whole field counts. A String keeps its full size.
        const int end = int(b.indexOf('\0'));
        if (end >= 0)
            n = end;
    }
    return files::cp1252::decode(b.constData(), n);
}

bool ImageField::same(const QByteArray &a, const QByteArray &b) const
{
    // Trailing blanks are only filling, so "ABC" and "ABC  " are the same value.
    if (isText())
        return rt::clip(text(a)) == rt::clip(text(b));
    if (m_info.type == files::FieldType::Decimal) {
        const auto x = decimal(a);
        const auto y = decimal(b);
        // Two readable decimals compare by value; when either one is damaged, only identical bytes
        // count as the same.
        if (x && y)
            return *x == *y;
        return bytes(a) == bytes(b);
    }
    return integer(a) == integer(b);
}

QString ImageField::format(const QByteArray &image, const rt::Picture &picture) const
{
    if (isText())
        return picture.format(text(image));
    if (m_info.type == files::FieldType::Decimal) {
        const auto value = decimal(image);
        return value ? picture.format(*value) : QStringLiteral("(valor inválido)");
    }
    return picture.format(integer(image));
}

} // namespace audit
