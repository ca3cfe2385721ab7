#pragma once

#include "stock/DayMovement.h"

#include "platform/rt/Decimal.h"

namespace stock {

// Where a movement starts from: the stock before it and the average cost it is valued
// at. The latest position of the product in the stock room at or before the day, or,
// when it has none there yet, the product's stock before the movement and its stored
// average (never 0 for want of a position).
struct CostBasis
{
    rt::Decimal stock;
    rt::Decimal average;

    rt::Decimal value() const { return stock * average; }
};

// The average cost after a movement of `value` (quantity in package notation × price)
// that leaves `stockAfter`. Where the stock ends at 0 or less, or the value after it
// would be negative, the average stays as it was: `kept`, the product's average before
// the movement (a negative one, from a damaged folder, is not carried on: 0 then).
rt::Decimal averageAfter(const CostBasis &before, DayMovement::Direction direction,
                         const rt::Decimal &value, const rt::Decimal &stockAfter,
                         const rt::Decimal &kept);

} // namespace stock
