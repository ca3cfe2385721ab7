#pragma once

#include <QString>

namespace catalogue {

// The product's twelve-digit bar code (the check digit is the symbology's).
namespace barcode {

// Blank or twelve zeros: the product has no bar code.
bool isNone(const QString &code);
// A code the user is still typing: present but shorter than twelve characters.
bool isShort(const QString &code);
// "789" followed by the first nine digits found in the product code, as nine digits.
QString proposed(const QString &productCode);
// The twelve digits drawn for the code (leading zeros), empty when it has none.
QString drawnDigits(const QString &code);

inline const QString shortMessage = QStringLiteral(
    "Deve ser informado um número com 12 dígitos começando por 789.||Digite outra vez.");

} // namespace barcode

} // namespace catalogue
