#pragma once

#include "platform/rt/Decimal.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace stock {

// A balance as the movement being entered changes it (a stored one taken back first
// where it is changed); nullopt when the package arithmetic cannot hold the result.
using BalanceMove = std::function<std::optional<rt::Decimal>(const rt::Decimal &)>;

// Whether a movement of `day` would leave a negative stock where it reaches: its own day,
// every later day it carries through up to the next opening (which counts the stock
// afresh), and the stock it leaves today. So an entry dated before a count is judged by
// the stock it leaves then, not by today's. `withMovement` is the product's stock with the
// movement, as the form computed it (stockLeftBy tells what stays of it); `move` applies
// the movement to a day's stored balance. A day that no position or opening explains
// starts from the product's stock, so its figure is `withMovement`, as for a movement with
// no date yet (`day` 0). nullopt when the package arithmetic cannot hold a balance. Reads
// ABERTURA and POSESTOK through their use counters.
std::optional<bool> leavesNegativeStock(quint32 room, const QString &product, int32_t day,
                                        const rt::Decimal &packageSize,
                                        const rt::Decimal &withMovement, const BalanceMove &move);

} // namespace stock
