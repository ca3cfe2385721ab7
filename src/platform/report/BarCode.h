#pragma once

#include "platform/report/PageItem.h"

#include <QString>
#include <optional>

namespace report {

// Bars of a bar code as modules: '1' a dark module, '0' a light one.
struct BarPattern
{
    QString modules;
    QString text; // the human-readable text under the bars
    bool isEmpty() const { return modules.isEmpty(); }
};

// EAN-13 check digit of twelve digits; nullopt when the text is not twelve digits.
std::optional<QChar> ean13CheckDigit(QStringView twelveDigits);

// The bars for the data: EAN-13 takes twelve digits (the check digit is added) or
// thirteen with a right check digit; Code 39 takes digits, capitals and "-. $/+%".
// Data the symbology cannot carry gives an empty pattern.
BarPattern barPattern(Symbology symbology, QStringView data);

} // namespace report
