#pragma once

#include "data/files/COMPRAS.h"
#include "data/files/MOVENTRA.h"
#include "data/files/PRODUTO.h"

#include "platform/rt/Decimal.h"

#include <optional>

namespace purchases {

// The arithmetic of a purchase item as the item form applies it to the buffers: the
// discounted cost (4 places) and the value (2 places) follow the field that was typed;
// on OK the purchase's totals, the product's cost price and stock, and the item's
// snapshot of the product are set before the posting.
namespace itemRules {

// The cost was typed: the discounted cost is the cost less the discount percent.
void costAccepted(data::MoventraRecord &item);
// The percent was typed: at 0 the discounted cost stays as it is.
void percentAccepted(data::MoventraRecord &item);
// The value: quantity times the discounted cost.
void computeValue(data::MoventraRecord &item);

// The product's stock with this item, from the stock before it; nullopt when the
// package arithmetic has no result.
std::optional<rt::Decimal> stockWith(const data::ProdutoRecord &product,
                                     const data::MoventraRecord &item,
                                     const rt::Decimal &stockBefore);

// The purchase's totals take the item's value in place of its value at opening.
void applyTotals(data::ComprasRecord &purchase, const data::MoventraRecord &item,
                 const rt::Decimal &valueAtOpening);

// The product as the posting stores it: the movement date as its last update, the
// greater cost price, the stock with the item. False when the stock has no result.
bool applyProduct(data::ProdutoRecord &product, const data::ComprasRecord &purchase,
                  const data::MoventraRecord &item, const rt::Decimal &stockBefore);

// A new item keeps the product's stock after it and its prices before it (once).
void takeProductSnapshot(data::MoventraRecord &item, const data::ProdutoRecord &product);

} // namespace itemRules

} // namespace purchases
