#pragma once

#include "platform/rt/Decimal.h"

#include <cstdint>
#include <optional>

namespace stock {

// The average the product in the PRODUTO buffer opens a stock at: its own, else (none yet,
// as a product typed with a stock has) its cost price.
rt::Decimal openingAverage();

// The product in the PRODUTO buffer, already stored, arrives in its stock room with a stock
// of its own (a catalogue copy, a product saved with a stock): an opening of `day`
// (ABERTURA) with that stock, cost and average (`average` when given, else
// openingAverage()), which starts the day afresh, and the day's position closed from it with
// the day's own movements, the later days carried up to the next opening; the product then
// holds its latest position's balance and average (rewritten only when they differ). A stock
// of 0 opens the day only where the room holds earlier positions of the product (they no
// longer count). Inside the caller's transaction over ABERTURA, POSESTOK and PRODUTO; false
// with the error current when a write failed.
bool writeOpening(int32_t day, std::optional<rt::Decimal> average = {});

// true when `writeOpening(day)` would write into a stock room another station is rebuilding:
// the rebuild would lose or double that stock. Read inside the writer's transaction.
bool openingRefused(int32_t day);

} // namespace stock
