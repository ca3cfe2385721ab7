#include "DecimalField.h"

#include "platform/files/FileErrors.h"
#include "platform/rt/DecimalText.h"

#include <cstring>

namespace files {

DecimalField::DecimalField(RecordBase *record, const char *name, int digits, int places,
                           FieldOptions options)
    : FieldBase(record, name, FieldType::Decimal, rt::Decimal::packedSize(digits), options, digits,
                places),
      m_digits(digits), m_places(places)
{}

rt::Decimal DecimalField::value() const
{
    try {
        return rt::decimalFromPacked(bytes(), rt::Decimal::packedSize(m_digits), m_digits,
                                     m_places);
    } catch (const rt::DecimalOverflow &) {
        // Bytes that are no packed number (a damaged image): 0, and the error says so.
        setFileError(DriverError, QStringLiteral("0"),
                     QStringLiteral("Valor decimal inválido no campo %1").arg(info().name));
        return rt::Decimal(0);
    }
}

DecimalField &DecimalField::operator=(const rt::Decimal &v)
{
    // Rounded to the field's places once; what does not fit its digits keeps the lowest.
    __int128 units = v.rounded(m_places).units();
    const __int128 limit = rt::Decimal::powerOfTen(m_digits);
    if (units >= limit || units <= -limit)
        units %= limit;
    rt::Decimal::packUnits(units, bytes(), rt::Decimal::packedSize(m_digits));
    return *this;
}

} // namespace files
