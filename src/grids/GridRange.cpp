/*
 * Goes once through the rows and columns of a loaded grid for the lowest and highest totals and,
 * if asked, the corner text. An empty grid keeps the starting limits.
 */
#include "grids/GridRange.h"

#include "platform/gridlib/CrossTab.h"

namespace grids {

namespace {

const rt::Decimal gridRangeStart = *rt::Decimal::parse(QStringLiteral("9999999.99"));

void widen(rt::Decimal &smallest, rt::Decimal &largest, const rt::Decimal &total)
{
    // Rounded before comparing: 10.004 counts as 10.00.
    const rt::Decimal kept = total.rounded(2);
    if (kept < smallest)
        smallest = kept;
    // Not an else, as the first total can set both limits.
    if (largest < kept)
        largest = kept;
}

} // namespace

GridRange gridRange(const gridlib::CrossTab &tab, bool corner)
{
    GridRange range;
    range.minRow = range.minColumn = gridRangeStart;
    for (const gridlib::CrossTabRow &row : tab.rows()) {
        widen(range.minRow, range.maxRow, row.total1);
        if (corner) {
            const qsizetype caret = row.title.indexOf(u'^');
            range.corner = (caret < 0 ? row.title : row.title.mid(caret + 1)).left(40);
        }
    }
    for (const gridlib::CrossTabColumn &column : tab.columns())
        widen(range.minColumn, range.maxColumn, column.total1);
    return range;
}

} // namespace grids
