#pragma once

#include "platform/rt/Decimal.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace stock {

// Adds ("+") or subtracts (any other text) a movement quantity to a stock in package
// notation: whole packages before the point, loose units of one opened package after
// it, in as many places as the package size has digits (at most 4). Exact decimal
// arithmetic. A package of one (or 0, which counts as 1) has no loose units: plain
// decimal sums, so 3.30 - 1 is 2.30 whatever the movement. nullopt when the loose units reach 10000
// (package sizes above 10000), which four places cannot hold: the caller refuses the result rather
// than store it cut.
std::optional<rt::Decimal> CalculaEstoque(QStringView operation, const rt::Decimal &size,
                                          const rt::Decimal &quantity, const rt::Decimal &stock);

// A quantity in package notation as single units: whole packages times `size` plus
// the loose units (0.05 of a box of 12 is 5). A package of one (or 0): the quantity.
rt::Decimal quantityInUnits(const rt::Decimal &size, const rt::Decimal &quantity);

// The places that hold the loose units of a package of `size` (1 to 4).
int looseUnitPlaces(const rt::Decimal &size);

// Whether a quantity typed for a package of `size` says what CalculaEstoque posts:
// above size 1, no more decimals than the loose units have places.
bool fitsPackage(const rt::Decimal &size, const rt::Decimal &quantity);

// What a form says when a quantity has more decimals than the package's loose units.
inline QString packagePlacesMessage(const rt::Decimal &size)
{
    const int places = looseUnitPlaces(size);
    return QStringLiteral("Quantidade com casas decimais demais para a embalagem de %1 unidades: "
                          "use até %2 casa(s) para as unidades avulsas.")
        .arg(size.truncated().toInt64())
        .arg(places);
}

// What a form says when CalculaEstoque gives no result.
inline QString packageOverflowMessage()
{
    return QStringLiteral(
        "Quantidade não cabe na embalagem deste produto (mais de 9999 unidades avulsas).");
}

} // namespace stock
