#pragma once

#include <cstdint>

namespace stock {

// The product in the PRODUTO buffer arrives in its stock room with a stock of its own
// (a catalogue copy, a product saved with a stock): the day's position takes that
// stock, cost and average, so a rebuild starts from it. Added, or the day's record
// rewritten; nothing when the stock is 0. Inside the caller's transaction over
// POSESTOK; false with the error current when a write failed.
bool writeOpeningPosition(int32_t day);

} // namespace stock
