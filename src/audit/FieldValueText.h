#pragma once

#include <QByteArray>
#include <QString>

namespace audit {

// How a field entry's value shows in the field panel.
struct FieldValueFormat
{
    QString type; // FieldType, clipped: "LONG", "BFLOAT4", "DECIMAL" ...
    int size = 0; // bytes taken from the value (the size of NewValue)
    int decLength = 0;
    int decPlaces = 0;
};

// The types FormatFieldValue shows as numbers, dates or times.
bool isFormattedType(const QString &type);

// One value by type: integers, REAL and SREAL floats, BFLOAT4 and BFLOAT8 (Microsoft
// binary format: mantissa low byte first, sign in the top bit of the byte before the
// exponent, the exponent byte last), DATE and TIME in the short forms, DECIMAL packed in
// DecLength / 2 + 1 bytes. Read within the value's bytes (a shorter value is
// zero-padded); a DECIMAL out of its limits or damaged shows "(valor inválido)".
QString FormatFieldBytes(const FieldValueFormat &format, const QByteArray &value);

// A Microsoft binary float of 4 or 8 bytes as a double.
double fromMicrosoftBinary(const QByteArray &bytes);

} // namespace audit
