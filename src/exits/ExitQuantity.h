#pragma once

#include "platform/rt/Decimal.h"

#include <QString>

namespace exits {

// An exit quantity in package notation: whole packages before the point, single units
// of one open package in its first two decimals.
struct ExitQuantity
{
    explicit ExitQuantity(const rt::Decimal &quantity);
    long long packages = 0; // the integer part
    long long units = 0;    // the first two decimals, as a number of units

    // The units check: more single units than a package holds cannot come out. A
    // package of one has no single units: its quantities are plain decimals.
    bool fitsPackage(long long packageSize) const
    {
        return packageSize <= 1 || units <= packageSize;
    }
    // "Saída de:   2 CXS e  6 Unidade(s)": the quantity in words (40 characters at most).
    QString inWords(const QString &package) const;
    // Why the units check refused the quantity.
    QString unitsRefusal(long long packageSize) const;
};

// The text of "Informação Importante": how the package notation reads.
QString packageNotationNote();

} // namespace exits
