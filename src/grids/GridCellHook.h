#pragma once

#include "grids/GridKind.h"
#include "grids/GridRange.h"

#include "platform/gridlib/GridFields.h"
#include "platform/rt/Decimal.h"

#include <QColor>
#include <QString>

namespace grids {

// The kinds of cell that the text hook tells apart.
enum GridCellKind
{
    ColumnTitleCell = 1,
    RowTitleCell = 2,
    TitleLineCell = 4,
    CornerCell = 5,
    TotalsLabelCell = 6,
    RowTotalTitleCell = 7,
    EmptyCell = 8,
    ValueCell = 12,
    ColumnTotalCell = 13,
    RowTotalCell = 14,
    GrandTotalCell = 15,
    BelowMinCell = 16,
    RowTotalBelowMinCell = 17,
    ColumnTotalBelowMinCell = 18,
    GrandBelowMinCell = 19,
    ValueCaptionCell = 20,
    RowTotalCaptionCell = 21,
    ColumnTotalCaptionCell = 22,
    GrandCaptionCell = 23,
};

// The ring drawn around one total: set by the hook for that total alone.
using GridCellMark = gridlib::CellMark;

// What the hook reads about the cell being made.
struct GridCellInput
{
    GridKind kind = GridKind::Produto;
    int cellKind = 0;
    QString cellText;  // as given, or as the library formatted the number
    rt::Decimal value; // the number; 0 for text cells
    QString rowTitle;  // the grid line's text
    const GridRange *range = nullptr;
    int32_t data1 = 0, data2 = 0; // the period, day numbers
};

// The grids' own cell texts (month titles, row titles, the title line with the period,
// the corner) and the red and green rings on the lowest and highest totals.
void formatGridCell(const GridCellInput &in, QString &control, GridCellMark &mark);

} // namespace grids
