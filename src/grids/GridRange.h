#pragma once

#include "platform/rt/Decimal.h"

#include <QString>

namespace gridlib {
class CrossTab;
}

namespace grids {

// The smallest and largest row and column totals, which the printed totals are
// marked against, and the department grid's corner text.
struct GridRange
{
    rt::Decimal minRow, maxRow, minColumn, maxColumn;
    QString corner;
};

// Smallest totals start at 9999999.99 and largest at 0, with strict comparisons on
// totals kept with two places; the corner text is the 40 characters after the first
// "^" of each row (its first 40 without one), the last row winning.
GridRange gridRange(const gridlib::CrossTab &tab, bool corner);

} // namespace grids
