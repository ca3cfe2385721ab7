#pragma once

#include "platform/rt/Decimal.h"

#include <QString>
#include <optional>

namespace adjustments {

// One adjustment as it moves a product's stock: an entry ("E") adds, an exit ("S")
// subtracts, any other type leaves the stock alone.
struct AdjustmentMove
{
    QString type;
    rt::Decimal quantity;
};

// The stock after taking `before` back and applying `after`, in the product's package
// notation (CalculaEstoque); nullopt when the package arithmetic cannot hold it.
std::optional<rt::Decimal> stockAfter(const rt::Decimal &stock, const rt::Decimal &packageSize,
                                      const AdjustmentMove &before, const AdjustmentMove &after);

// "O Ponto crítico deste produto 5.0000 foi atingido|É necessário repor ...": the
// critical point shown whole, all four places.
QString criticalPointMessage(const rt::Decimal &criticalPoint);

inline QString negativeStockMessage()
{
    return QStringLiteral("Estoque não pode ficar negativo.");
}

} // namespace adjustments
