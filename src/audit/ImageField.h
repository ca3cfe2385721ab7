#pragma once

#include "platform/files/Layout.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace rt {
class Decimal;
class Picture;
} // namespace rt

namespace audit {

// A field of a record image, read by its declaration: compared by kind and formatted
// with a display picture. The image must hold the whole record.
class ImageField
{
public:
    explicit ImageField(const files::FieldInfo &info) : m_info(info) {}

    // Text without trailing blanks, LONG, SHORT, USHORT and BYTE as integers, ULONG
    // and DECIMAL as numbers.
    bool same(const QByteArray &a, const QByteArray &b) const;
    // ULONG, USHORT and BYTE unsigned; a damaged DECIMAL shows "(valor inválido)".
    QString format(const QByteArray &image, const rt::Picture &picture) const;

    long long integer(const QByteArray &image) const; // integer kinds
    std::optional<rt::Decimal> decimal(const QByteArray &image) const;
    QString text(const QByteArray &image) const; // text kinds, as stored

private:
    QByteArray bytes(const QByteArray &image) const;
    bool isText() const;

    const files::FieldInfo &m_info;
};

// The first `size` bytes of an image, zero-padded when it is shorter.
QByteArray recordPart(const QByteArray &image, int size);

} // namespace audit
