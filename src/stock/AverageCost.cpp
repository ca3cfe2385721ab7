/*
 * Works out the average cost after a movement: the value before it, plus or minus the movement's
 * own, over the stock after.
 */
#include "stock/AverageCost.h"

namespace stock {

rt::Decimal averageAfter(const CostBasis &before, DayMovement::Direction direction,
                         const rt::Decimal &value, const rt::Decimal &stockAfter,
                         const rt::Decimal &keptAverage)
{
    const rt::Decimal zero;
    const rt::Decimal kept = keptAverage < zero ? zero : keptAverage;
    rt::Decimal valueAfter = before.value();
    if (direction == DayMovement::Entry)
        valueAfter += value;
    else if (direction == DayMovement::Exit)
        valueAfter -= value;
    if (stockAfter <= zero || valueAfter < zero)
        return kept;
    // 10 at 2.00 and an entry worth 40 leaving 20: 60 / 20 = 3.00.
    return valueAfter / stockAfter;
}

} // namespace stock
