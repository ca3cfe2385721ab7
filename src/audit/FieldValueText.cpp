/*
 * Turns the raw bytes of one field value into display text, choosing the decoding by the type's
 * name. FormatFieldBytes cuts the value to the declared size, then the branch for the type pads it
 * with zeros to the width it reads, so a short value is never read past its end. Names are
 * compared exactly, so they must arrive clipped and in capitals; an unknown one gives an empty
 * string.
 */
#include "audit/FieldValueText.h"

#include "platform/rt/Decimal.h"
#include "platform/rt/Picture.h"

#include <QStringList>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace audit {

namespace {

const QString invalid = QStringLiteral("(valor inválido)");

QByteArray padded(const QByteArray &value, int size)
{
    QByteArray bytes = value.left(size);
    if (bytes.size() < size)
        bytes.append(size - bytes.size(), '\0');
    return bytes;
}

QString number(double value)
{
    // Fifteen significant digits are what a double holds reliably: 0.1 shows as 0.1, without the
    // binary rounding digits behind it.
    return QString::number(value, 'g', 15);
}

} // namespace

bool isFormattedType(const QString &type)
{
    static const QStringList types{"BYTE",  "DATE",  "TIME",   "LONG",    "ULONG",   "REAL",
                                   "SREAL", "SHORT", "USHORT", "BFLOAT4", "BFLOAT8", "DECIMAL"};
    return types.contains(type);
}

double fromMicrosoftBinary(const QByteArray &bytes)
{
    const int n = int(bytes.size());
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData());
    // The last byte is the exponent, and zero there means the value 0 whatever the mantissa holds.
    // At least two bytes are needed, since the sign is read from the byte before.
    const int exponent = b[n - 1];
    if (exponent == 0)
        return 0.0;
    // Mantissa 0.1xxx in binary: the top bit is implied and replaced by the sign.
    double mantissa = double((b[n - 2] & 0x7F) | 0x80);
    for (int i = n - 3; i >= 0; --i)
        mantissa = mantissa * 256.0 + b[i];
    const int mantissaBits = 8 * (n - 1);
    // The mantissa was gathered as a whole number, so its bit count is taken off the exponent. For
    // 1.0 in four bytes, 00 00 00 81: mantissa 8388608 (2^23), exponent 129 - 128 - 24 = -23,
    // result 1.
    const double value = std::ldexp(mantissa, exponent - 128 - mantissaBits);
    return (b[n - 2] & 0x80) ? -value : value;
}

QString FormatFieldBytes(const FieldValueFormat &format, const QByteArray &value)
{
    const QString &type = format.type;
    const QByteArray bytes = value.left(format.size);
    auto integer = [&](int size) -> long long {
        // The padding adds zeros and does not extend a sign: a SHORT cut to the single byte FF
        // reads as 255, not -1.
        const QByteArray b = padded(bytes, size);
        const auto *u = reinterpret_cast<const uchar *>(b.constData());
        if (type == u"BYTE")
            return u[0];
        if (type == u"SHORT")
            return qFromLittleEndian<qint16>(u);
        if (type == u"USHORT")
            return qFromLittleEndian<quint16>(u);
        if (type == u"ULONG")
            return qFromLittleEndian<quint32>(u);
        // LONG, DATE and TIME end here, as signed 32-bit numbers.
        return qFromLittleEndian<qint32>(u);
    };
    if (type == u"BYTE")
        return QString::number(integer(1));
    if (type == u"SHORT" || type == u"USHORT")
        return QString::number(integer(2));
    if (type == u"LONG" || type == u"ULONG")
        return QString::number(integer(4));
    if (type == u"DATE")
        return rt::Picture::parse(u"@d17").format(integer(4));
    if (type == u"TIME")
        return rt::Picture::parse(u"@t7").format(integer(4));
    if (type == u"REAL") {
        double d;
        std::memcpy(&d, padded(bytes, 8).constData(), 8);
        return number(d);
    }
    if (type == u"SREAL") {
        float f;
        std::memcpy(&f, padded(bytes, 4).constData(), 4);
        return number(f);
    }
    if (type == u"BFLOAT4")
        return number(fromMicrosoftBinary(padded(bytes, 4)));
    if (type == u"BFLOAT8")
        return number(fromMicrosoftBinary(padded(bytes, 8)));
    if (type == u"DECIMAL") {
        // Checked before packedSize turns the length into a byte count.
        if (format.decLength > 31 || format.decLength < format.decPlaces)
            return invalid;
        try {
            const auto d =
                rt::Decimal::fromPacked(padded(bytes, rt::Decimal::packedSize(format.decLength)),
                                        format.decLength, format.decPlaces);
            return d.toString();
        } catch (const std::exception &) {
            return invalid;
        }
    }
    return QString();
}

} // namespace audit
