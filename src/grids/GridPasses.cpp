/*
 * Runs the grid through the painter several times: first to measure, then once to print.
 * runGridPasses decides how many measuring passes are needed and places the columns after each;
 * crossTab does one pass over the column sets. Both work on the shared GridPass, whose sizing flag
 * tells the painter which kind of pass it is in. A true answer from any step ends the whole run.
 */
#include "grids/GridPasses.h"

#include "shell/run/ProcessWindow.h"

#include "platform/gridlib/GridLibrary.h"

namespace grids {

namespace {

constexpr int unlimitedWidth = 999999;

// Paper 8500 wide with page margins of 250 and settings margins of 100 leaves 8500 - 500 - 200 =
// 7800.
int availableWidth(const GridPass &pass)
{
    return int(pass.pageWidth - 2 * pass.pageMargin - pass.settings.leftMargin -
               pass.settings.rightMargin);
}

// Every measured size back to 0 before a measuring pass.
void resetMeasures(GridPass &pass)
{
    // sizeRowTotalColumn only lets a width grow, so without this a second pass would keep the
    // first one's.
    for (gridlib::GridFormatSlot &slot : pass.settings.formats)
        slot.width = slot.height = 0;
    for (gridlib::CrossTabRow &row : pass.tab.rows())
        row.height = row.width = 0;
    for (gridlib::CrossTabColumn &column : pass.tab.columns())
        column.height = column.width = column.pos = column.captionWidth = column.numberPos =
            column.numberWidth = 0;
    for (gridlib::CrossTabCell &cell : pass.tab.cells())
        cell.height = cell.width = 0;
}

// The row-total title (slot 4) as wide as the row-total column.
void sizeRowTotalColumn(GridPass &pass)
{
    // Indexes are one below the slot numbers. Widths of 800 and 300 and a gap that scales to 50
    // give 1150 when slot 12 has a caption, otherwise 800.
    auto &formats = pass.settings.formats;
    int width = formats[1].width;
    if (!formats[11].caption.trimmed().isEmpty())
        width = int(formats[1].width + formats[2].width + pass.settings.gap * pass.scale);
    formats[3].width = gridlib::CTMax(formats[3].width, width);
}

// The header and footer bands on the page; the body between them.
void layoutBands(GridPass &pass)
{
    // Page 11000, header 1200 plus 300 and footer 400 give a body of 9500 and a detail height of
    // 9100.
    pass.headerHeight = int(pass.designedHeader + pass.settings.headerSpace);
    pass.bodyHeight = pass.pageHeight - pass.headerHeight;
    pass.detailHeight = pass.bodyHeight - pass.footerHeight;
}

// One pass over every column set, measuring or printing.
QCoro::Task<bool> crossTab(GridPass &pass, GridPainter &painter)
{
    pass.progress.setUserText(QStringLiteral("Pressione Esc para Cancelar"));
    if (pass.sizing)
        resetMeasures(pass);
    if (!pass.sizing || pass.fitPass == 1) {
        pass.progressDone = 0;
        pass.progress.setPercent(0);
        pass.progress.setWindowTitle(pass.sizing ? QStringLiteral("Preparando Relatório")
                                                 : QStringLiteral("Imprimindo Grade"));
    }
    const bool shrink = pass.settings.shrinkWidth || pass.settings.shrinkHeight;
    // The count runs on over later measuring passes, so with a shrink option 40 rows count as 80.
    pass.progressTotal = qint64(pass.tab.rows().size()) * (pass.sizing && shrink ? 2 : 1);
    pass.columnSet = 1;
    pass.firstColumn = 1;
    pass.pageNumber = 0;
    pass.lastColumnSet = pass.stopPass = false;
    layoutBands(pass);
    const bool headerEnded = co_await painter.header(pass);
    if (headerEnded)
        co_return true;
    for (;;) {
        const bool rowsEnded = co_await painter.rows(pass);
        if (rowsEnded)
            co_return true;
        const bool totalsEnded = co_await painter.columnTotals(pass);
        if (totalsEnded)
            co_return true;
        // Nothing in this function sets either flag to true; the painter must, or the loop has no
        // normal end.
        if (pass.stopPass || pass.lastColumnSet)
            break;
        ++pass.columnSet;
        pass.pageNumber = 0;
        // A set that ended at column 7 is followed by one starting at 8, so the painter must have
        // updated lastColumn.
        pass.firstColumn = pass.lastColumn + 1;
        const bool pageEnded = co_await painter.newPage(pass);
        if (pageEnded)
            co_return true;
    }
    const bool bandEnded = co_await painter.band(pass);
    co_return bandEnded;
}

} // namespace

QCoro::Task<bool> runGridPasses(GridPass &pass, GridPainter &painter)
{
    int available = pass.settings.shrinkWidth ? unlimitedWidth : availableWidth(pass);
    layoutBands(pass);
    pass.sizing = true;
    pass.fitPass = 1;
    while (pass.fitPass <= 3) {
        if (pass.sizing) {
            const bool ended = co_await crossTab(pass, painter);
            if (ended)
                co_return true;
            sizeRowTotalColumn(pass);
            layoutBands(pass);
        }
        if (!gridlib::PosnCols(pass.tab.columns(), available))
            co_return true;
        const bool shrink = pass.settings.shrinkWidth || pass.settings.shrinkHeight;
        if (!pass.sizing || !shrink || pass.fitPass == 3)
            break;
        bool sizing = pass.sizing;
        // True on the first pass drops both shrink options and goes round once more at the real
        // width; true on the second goes straight to printing.
        if (gridlib::CTFitToPage(pass.fitPass, sizing)) {
            if (pass.fitPass != 1)
                break;
            pass.settings.shrinkWidth = pass.settings.shrinkHeight = false;
        }
        // If the call cleared the flag, the next round only places the columns and leaves the
        // loop.
        pass.sizing = sizing;
        available = availableWidth(pass);
        ++pass.fitPass;
    }
    pass.sizing = false;
    const bool ended = co_await crossTab(pass, painter);
    co_return ended;
}

} // namespace grids
