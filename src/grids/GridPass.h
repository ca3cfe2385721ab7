#pragma once

#include "grids/GridKind.h"
#include "grids/GridRange.h"

#include "shell/ProgramGlobals.h"

#include "platform/gridlib/CrossTab.h"
#include "platform/gridlib/GridSettings.h"
#include "platform/report/PageRecorder.h"
#include "platform/report/PageSetup.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace shell::run {
class ProcessWindow;
}

namespace grids {

// What one pass over the grid's column sets shares with the routines that measure and
// print it: the grid, its settings and range, the page and the column-set bookkeeping.
struct GridPass
{
    gridlib::CrossTab &tab;
    gridlib::GridSettings &settings;
    const GridRange &range;
    GridKind kind;
    const shell::SelectionCopy &selection; // as the filter window's OK left it
    report::PageRecorder &pages;
    shell::run::ProcessWindow &progress;

    report::PageSetup setup;
    int pageWidth = 0, pageHeight = 0; // the paper, in thousandths of an inch
    int pageMargin = 0;                // left and right, where printers cannot print
    int designedHeader = 0;            // the header band as designed
    int headerHeight = 0, footerHeight = 0, bodyHeight = 0, detailHeight = 0;
    double scale = 1000, fontScale = 1;
    bool sizing = true; // measuring only
    int fitPass = 1;
    int firstColumn = 1, lastColumn = 0, columnCount = 0, columnSet = 1, pageNumber = 0;
    bool lastColumnSet = false, stopPass = false;
    int goOn = 1;
    qint64 progressDone = 0, progressTotal = 0;
};

// The routines that lay out and print the grid; each answers true when the run ends.
class GridPainter
{
public:
    virtual ~GridPainter() = default;
    virtual QCoro::Task<bool> header(GridPass &pass) = 0;       // a column set's header
    virtual QCoro::Task<bool> rows(GridPass &pass) = 0;         // its rows, page by page
    virtual QCoro::Task<bool> columnTotals(GridPass &pass) = 0; // its totals line
    virtual QCoro::Task<bool> newPage(GridPass &pass) = 0;      // before the next set
    virtual QCoro::Task<bool> band(GridPass &pass) = 0;         // the pass's last page
};

} // namespace grids
