#pragma once

#include "platform/rt/Decimal.h"

#include <QString>
#include <optional>

namespace stock {

// What the movement forms refuse before anything is posted; nullopt: accepted.

// A value typed into `field` (the prompt the clerk sees, "Quantidade") below zero.
std::optional<QString> negativeRefusal(const QString &field, const rt::Decimal &value);

// A quantity for a product of package `size`: negative, or, above size 1, with more
// decimals than the package's loose units have places (what CalculaEstoque would post
// differs from what was typed).
std::optional<QString> quantityRefusal(const QString &field, const rt::Decimal &size,
                                       const rt::Decimal &quantity);

// The warning of a stock at or below the product's critical point, the point with two
// decimals and whole for any value its field holds (at least five characters wide, as
// the short figures have always been written).
QString criticalPointWarning(const rt::Decimal &criticalPoint);

} // namespace stock
