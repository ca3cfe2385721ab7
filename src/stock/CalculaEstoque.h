#pragma once

#include "platform/rt/Decimal.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace stock {

// Adds ("+") or subtracts (any other text) a movement quantity to a stock in package
// notation: whole packages before the point, loose units of one opened package after
// it, in as many places as the package size has digits (at most 4). Exact decimal
// arithmetic. Size 0 counts as 1. nullopt when the loose units reach 10000 (package
// sizes above 10000), which four places cannot hold: the caller refuses the result
// rather than store it cut.
std::optional<rt::Decimal> CalculaEstoque(QStringView operation, const rt::Decimal &size,
                                          const rt::Decimal &quantity, const rt::Decimal &stock);

// What a form says when CalculaEstoque gives no result.
inline QString packageOverflowMessage()
{
    return QStringLiteral(
        "Quantidade não cabe na embalagem deste produto (mais de 9999 unidades avulsas).");
}

} // namespace stock
