/*
 * Paints a cross tab onto report pages with one set of methods that works in two modes. While
 * pass.sizing is set, cells are only measured, and the widths and heights of formats, rows and
 * columns grow to fit them; otherwise the same cells are placed in m_items at positions worked out
 * once by layoutColumns(). header() starts a page and picks the columns that fit, rows() and
 * columnTotals() fill it for just those columns, and band() turns the collected items into a
 * recorded page. The sizing run has to come first, as the layout uses its results. A true result
 * from a Task<bool> method means the pass must end.
 */
#include "grids/CrossTabPainter.h"

#include "platform/rt/CoroutineFrameWarning.h"
#include "shell/run/ProcessWindow.h"
#include "shell/run/RunReport.h"

#include "platform/gridlib/GridLibrary.h"
#include "platform/rt/CaseInsensitivePath.h"
#include "platform/win/Message.h"

#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QHash>
#include <chrono>

TREV_COROUTINE_FRAMES_BEGIN

namespace grids {

namespace {

constexpr int crossTabHeaderBand = 700; // thousandths of an inch
constexpr int crossTabFooterBand = 250;
constexpr int crossTabColumnPad = 120;
// The header and footer bands declare seven controls: cells take numbers after them.
constexpr int crossTabFirstCell = 17;

void raise(int &target, int value, bool *changed = nullptr)
{
    // Sizes only grow here, and changed is set but never cleared, so one flag can collect several
    // calls: 300 against 280 leaves both alone, 300 against 320 stores 320 and sets the flag.
    if (target >= value)
        return;
    target = gridlib::CTMax(target, value);
    if (changed)
        *changed = true;
}

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

} // namespace

CrossTabPainter::CrossTabPainter(GridKind kind) : m_kind(kind), m_measure(gridlib::measureCellText)
{
    m_fields.start = m_fields.next = crossTabFirstCell;
}

QString CrossTabPainter::pageText(int pageNumber, int columnSet, bool lastColumnSet)
{
    // mid(4, 10) below drops the word "Page" but keeps the space after it, and cuts the rest to
    // ten characters. Page 3 with all columns in one set gives " 3", and its second column set
    // gives " 3-2". The set number is left out only when set 1 is also the last.
    QString text = QStringLiteral("Page ") + QString::number(pageNumber);
    if (!(columnSet == 1 && lastColumnSet))
        text += u'-' + QString::number(columnSet);
    return QStringLiteral("Página: ") + text.mid(4, 10);
}

int CrossTabPainter::footerTop(const GridPass &pass) const
{
    // This is measured from the end of the header band, as m_curY is, so rows() can compare the
    // two directly; makeCell() adds headerHeight only when it places a cell.
    return pass.detailHeight;
}

void CrossTabPainter::printPageNo(GridPass &pass)
{
    m_pagina = pageText(pass.pageNumber, pass.columnSet, pass.lastColumnSet);
}

QCoro::Task<bool> CrossTabPainter::internalError(QString text)
{
    // The fixed true result lets a caller show the message and end the pass in one co_return. The
    // text is taken by value so that it lives in this coroutine's frame while the message is open.
    co_await win::message(text, {}, win::Icon::Error);
    co_return true;
}

// Every cell the same way: the control made (or reused), its text through the hook,
// its font fitted, then measured or placed.
bool CrossTabPainter::makeCell(GridPass &pass, const Cell &cell, const QString &rowTitle)
{
    // Slots count from 1 and the array from 0. A cell without a format of its own uses the one of
    // its slot; rowColumnTotal() sets format 3 on slot 12, so formats[2] is consulted here
    // although the text comes from formats[11].
    const int format = cell.format ? cell.format : cell.slot;
    const gridlib::GridFormatSlot &formatSlot = pass.settings.formats[size_t(format - 1)];
    gridlib::CellControl &control =
        gridlib::Set_FldSize(m_fields, pass.settings, cell.slot, cell.value);
    if (cell.kind != 0) {
        GridCellInput in;
        in.kind = m_kind;
        in.cellKind = cell.kind;
        const QString *given = std::get_if<QString>(&cell.value);
        // The hook gets at most 50 characters: a text value as it was given, or for a number the
        // text in the control.
        in.cellText = (given ? *given : control.text).left(50);
        // The Decimal test has to come first, since given is null for a number. The kinds from
        // BelowMinCell to GrandBelowMinCell carry text that is parsed instead: "5" gives 5, and
        // text that is not a number gives 0. The range test makes the order of those enumerators
        // matter.
        if (const rt::Decimal *number = std::get_if<rt::Decimal>(&cell.value))
            in.value = *number;
        else if (cell.kind >= BelowMinCell && cell.kind <= GrandBelowMinCell)
            in.value = rt::Decimal::parse(given->trimmed()).value_or(rt::Decimal());
        in.rowTitle = rowTitle;
        in.range = &pass.range;
        in.data1 = pass.selection.Data1;
        in.data2 = pass.selection.Data2;
        // The hook runs before the blank check, the font fit and the measuring, so that all three
        // see the final text.
        formatGridCell(in, control.text, m_mark);
    }
    bool made = true;
    // A blank caption is neither measured nor placed, and the false result tells rowCells() to
    // leave the column's caption width as it is.
    if (cell.caption && control.text.trimmed().isEmpty()) {
        made = false;
    } else {
        gridlib::Adjust_FontSize(control, pass.settings.fontFit, pass.fontScale);
        if (pass.sizing) {
            // Chk_FldSize() stands first in the condition so that the measuring happens even when
            // the cell has no changed flag.
            if (gridlib::Chk_FldSize(m_measure, formatSlot.inUse, cell.height, cell.width,
                                     cell.allowance, control) &&
                cell.changed)
                *cell.changed = true;
        } else {
            // Cells give x from the left edge of the grid, and m_curY counts from the end of the
            // header band; here both become page positions. With a grid left of 250 and a header
            // of 800, a cell at x 2000 on line position 400 lands at 2250 and 1200.
            gridlib::CellPlacement place;
            place.x = m_gridLeft + cell.x;
            place.y = pass.headerHeight + m_curY;
            place.width = cell.w;
            place.height = m_lineHeight;
            if (cell.wholeW > 0) {
                place.wholeX = m_gridLeft + cell.wholeX;
                place.wholeWidth = cell.wholeW;
            }
            place.lineCode = cell.lineCode;
            place.columnCode = cell.columnCode;
            place.column = cell.column;
            place.row = cell.row;
            place.spacing = cell.lineCode == TitleLine ? 0 : pass.settings.spacing;
            // The break mark goes only on cells that carry the code of the current body line.
            place.pageBreak = cell.lineCode == m_lineCode && m_pageBreakDue;
            gridlib::InsRptCell(m_items, control, place, m_mark);
        }
    }
    m_mark = {}; // a mark belongs to the one total that asked for it
    return made;
}

void CrossTabPainter::hideCells()
{
    // This covers the whole range in use, not just the cells the coming page will need, so a page
    // with fewer cells shows nothing left over from the one before.
    for (int n = m_fields.start; n <= m_fields.end; ++n) {
        gridlib::CellControl &control = m_fields.controls[size_t(n)];
        control.text.clear();
        control.visible = false;
    }
    m_items.clear(); // the previous page's cells
}

// Columns side by side after the row titles; a column that passes the page's width
// starts the next column set at the same left edge, and the last set keeps room for
// the row totals. A column wider than the page alone is put at 0.
void CrossTabPainter::layoutColumns(GridPass &pass)
{
    auto &formats = pass.settings.formats;
    auto &columns = pass.tab.columns();
    m_gridLeft = int(pass.pageMargin + pass.settings.leftMargin);
    const int available = int(pass.pageWidth - 2 * pass.pageMargin - pass.settings.leftMargin -
                              pass.settings.rightMargin);
    const int left = formats[0].width + crossTabColumnPad;
    m_rowTotWid = formats[3].width;
    // A column as wide as its widest cell: second values take the whole column.
    QHash<QString, gridlib::CrossTabColumn *> byTitle;
    // The pointers stay good because columns is not resized while the map is in use. Cells whose
    // column title is not found are passed over.
    for (gridlib::CrossTabColumn &column : columns)
        byTitle.insert(column.title, &column);
    for (const gridlib::CrossTabCell &cell : pass.tab.cells())
        if (gridlib::CrossTabColumn *column = byTitle.value(cell.column))
            raise(column->width, cell.width);
    std::vector<size_t> setStarts{0};
    int x = left;
    for (size_t i = 0; i < columns.size(); ++i) {
        auto &column = columns[i];
        // columnTotals() measures straight into numberWidth and captionWidth without widening the
        // column, so the width is brought up to their sum here; otherwise numberPos could fall to
        // the left of pos.
        raise(column.width, column.numberWidth + column.captionWidth);
        // Say 8000 is available, left is 2000 and each column is 2500 wide. The first goes to 2000
        // and the second to 4620, ending at 7120; the third would end at 9740, so it opens a new
        // set at 2000. The x > left test keeps the first column of a set from opening yet another
        // one.
        if (x > left && x + column.width > available) {
            setStarts.push_back(i);
            x = left;
        }
        // Position 0 marks a column that does not fit beside the row titles even alone; header()
        // recognises it by that.
        column.pos = x + column.width > available ? 0 : x;
        // Numbers and their captions close to the column's right edge.
        column.numberPos = column.pos + column.width - column.numberWidth - column.captionWidth;
        x += column.width + crossTabColumnPad;
    }
    // Row totals only with the last set: move its last columns on while they crowd them.
    while (!columns.empty()) {
        const size_t first = setStarts.back();
        const auto &last = columns.back();
        const int end = last.pos + last.width + crossTabColumnPad;
        // With the same 8000, 2000 and 2500, take two columns and row totals 1000 wide. The second
        // column ends at 7240 with its pad, and 8240 is too much, so it moves to a set of its own
        // at 2000, where 4620 plus 1000 fits. A set of one column is not split further, so the
        // loop comes to an end even when the totals never fit.
        if (end + m_rowTotWid <= available || columns.size() - first < 2)
            break;
        size_t move = columns.size() - 1;
        // Walks back until the columns that stay in the old set would leave room for the totals as
        // well, though at least one column stays in any case.
        while (move > first + 1 &&
               columns[move - 1].pos + columns[move - 1].width + crossTabColumnPad + m_rowTotWid >
                   available)
            --move;
        int nx = left;
        for (size_t i = move; i < columns.size(); ++i) {
            // numberPos has to be shifted first, while pos still holds the old place from which
            // the distance is taken.
            columns[i].numberPos += nx - columns[i].pos;
            columns[i].pos = nx;
            nx += columns[i].width + crossTabColumnPad;
        }
        setStarts.push_back(move);
    }
    const auto &last = columns.back();
    m_rowTotPos = last.pos + last.width + crossTabColumnPad;
    // The number takes the left part of the row-total column and its caption begins where the
    // number's width ends: a position of 5000 with a number width of 700 puts the caption at 5700.
    m_rowTotNPos = m_rowTotPos;
    m_rowTotUPos = m_rowTotNPos + formats[1].width;
    m_gridWidth = m_rowTotPos + m_rowTotWid;
    // header() checks this flag and keeps the positions for later pages, so the sizes must be
    // final by the first printed page.
    m_laidOut = true;
}

QCoro::Task<bool> CrossTabPainter::header(GridPass &pass)
{
    auto &formats = pass.settings.formats;
    // The band heights are set once, as designedHeader is no longer 0 afterwards. A header space
    // of 100 on a page 11000 high gives a header of 800, a body of 10200 and, less the footer's
    // 250, 9950 for the detail lines.
    if (pass.designedHeader == 0) {
        pass.designedHeader = crossTabHeaderBand;
        pass.footerHeight = crossTabFooterBand;
        pass.headerHeight = int(pass.designedHeader + pass.settings.headerSpace);
        pass.bodyHeight = pass.pageHeight - pass.headerHeight;
        pass.detailHeight = pass.bodyHeight - pass.footerHeight;
    }
    ++pass.pageNumber;
    printPageNo(pass);
    // The first line starts a fifth of the title format's height down: a height of 200 gives 40,
    // while heights under 40 give 0.
    m_curY = formats[8].height >= 40 ? formats[8].height / 5 : 0;
    hideCells();
    m_lineCode = m_columnCode = m_rowNumber = m_columnNumber = 2;
    m_fields.next = m_fields.start; // the cell controls are reused from the first
    gridlib::CrossTab &tab = pass.tab;
    const int count = int(tab.columns().size());
    // Unless the scan below shortens it, the page runs to the last column. The sizing run skips
    // that scan, so it measures the columns and the row totals in one go.
    pass.lastColumn = count;
    pass.lastColumnSet = true;
    if (!pass.sizing) {
        if (!m_laidOut)
            layoutColumns(pass);
        // Positions rise within a column set and fall back where the next set begins. Positions
        // 2000, 4620 and 2000, read from column 1 on, end this page at column 2 and clear
        // lastColumnSet, so that the row totals wait for the last set.
        int lastPos = 0;
        for (int i = pass.firstColumn; i <= count; ++i) {
            const gridlib::CrossTabColumn *column = tab.getColumn(i);
            if (!column) {
                const gridlib::QueueError &e = tab.lastError();
                const QString text = QStringLiteral("*ReportDAT! Express ERROR* [Prt_CTHdr]. ") +
                                     quoted(QStringLiteral("Get(Q_CTCols,%1)").arg(i)) +
                                     QStringLiteral("  Error:%1 ").arg(e.code) + e.text.trimmed();
                co_return co_await internalError(text);
            }
            if (column->pos <= lastPos) {
                pass.lastColumn = i - 1;
                pass.lastColumnSet = false;
                break;
            }
            lastPos = column->pos;
        }
        // A position of 0 at firstColumn stops the scan at once and leaves lastColumn one short of
        // it. The pass ends here, because no page could get past that column.
        if (count > 0 && pass.lastColumn < pass.firstColumn) {
            const QString text = QStringLiteral(
                "The report is too wide. Not even 1 column will fit across!||Try using one of: "
                "Landscape, Shrink to Page, larger Paper Size, use smaller Picture like @S10 to "
                "reduce the row title width.");
            const QString title = QStringLiteral("*ReportDAT! Express Error*");
            co_await win::message(text, title, win::Icon::Warning);
            co_return true;
        }
    }
    if (formats[8].inUse && !formats[8].caption.trimmed().isEmpty()) {
        m_mark = {};
        m_lineHeight = formats[8].height;
        Cell title{.slot = 9, .kind = TitleLineCell, .value = formats[8].caption};
        title.height = &formats[8].height;
        title.width = &formats[8].width;
        title.w = formats[8].width;
        title.lineCode = TitleLine;
        title.columnCode = TitleColumn;
        makeCell(pass, title);
        m_curY = int(m_curY + m_lineHeight + pass.settings.titleGap * pass.scale);
    }
    if (formats[4].inUse) {
        // The cells of the heading line share formats[5].height: corner, column titles and
        // row-total title are measured into it, so the line is as high as its tallest cell.
        m_lineHeight = formats[5].height;
        Cell corner{.slot = 5, .kind = CornerCell, .value = formats[4].caption};
        corner.height = &formats[5].height;
        corner.width = &formats[0].width;
        corner.w = formats[0].width;
        corner.lineCode = HeaderLine;
        corner.columnCode = LeftColumn;
        makeCell(pass, corner);
    }
    for (int i = pass.firstColumn; i <= pass.lastColumn; ++i) {
        gridlib::CrossTabColumn *column = tab.getColumn(i);
        if (!column) {
            const gridlib::QueueError &e = tab.lastError();
            const QString text = QStringLiteral("*ReportDAT! Express ERROR* [Prt_CTHdr]. ") +
                                 quoted(QStringLiteral("Get(Q_CTCols, CTIdx)")) + u' ' + e.text +
                                 QString::number(e.code);
            co_return co_await internalError(text);
        }
        Cell title{.slot = 6, .kind = ColumnTitleCell, .value = column->title};
        title.height = &formats[5].height;
        title.width = &column->width;
        title.x = column->pos;
        title.w = column->width;
        title.lineCode = HeaderLine;
        title.columnCode = m_columnCode;
        title.column = m_columnNumber++;
        makeCell(pass, title);
    }
    // The row totals stand to the right of the last column, so their title belongs only on pages
    // that show the last column set.
    if (pass.settings.rowTotals && pass.lastColumnSet) {
        Cell title{.slot = 4, .kind = RowTotalTitleCell, .value = formats[3].caption};
        title.height = &formats[5].height;
        title.width = &formats[3].width;
        title.x = m_rowTotPos;
        title.w = m_rowTotWid;
        title.lineCode = HeaderLine;
        title.columnCode = RowTotalColumn;
        makeCell(pass, title);
    }
    if (!pass.sizing) {
        // The page text is made a second time because lastColumnSet is settled only by the scan
        // above; the first call used the value it had before this page.
        printPageNo(pass);
        m_curY += m_lineHeight;
    }
    co_return false;
}

// The cells of one line in one column: below the minimum, the second value, the value
// with its caption, or the empty cell.
void CrossTabPainter::rowCells(GridPass &pass, gridlib::CrossTabRow &row,
                               gridlib::CrossTabColumn &column, bool &columnChanged)
{
    auto &formats = pass.settings.formats;
    gridlib::CrossTab &tab = pass.tab;
    gridlib::CrossTabCell *found = pass.settings.sortMode5() == u'M'
                                       ? tab.cell(row.title, row.total2, column.title)
                                       : tab.cell(row.title, column.title);
    Cell base;
    base.lineCode = m_lineCode;
    base.columnCode = m_columnCode;
    base.column = m_columnNumber;
    base.row = m_rowNumber;
    const auto valueCell = [&](gridlib::CrossTabCell &cell) {
        Cell value = base;
        value.slot = 10;
        value.kind = ValueCell;
        value.value = cell.total1;
        value.height = &cell.height;
        value.width = &cell.width;
        value.x = column.numberPos;
        value.w = column.numberWidth;
        value.wholeX = column.pos;
        value.wholeW = column.width;
        makeCell(pass, value, row.title);
        if (pass.sizing) {
            raise(column.numberWidth, cell.width, &columnChanged);
            raise(row.height, cell.height);
        }
        // The caption is measured into a variable of its own, since cell.width already holds the
        // width of the number.
        int captionWidth = 0;
        Cell caption = base;
        caption.slot = 12;
        caption.kind = ValueCaptionCell;
        caption.value = formats[11].caption;
        caption.height = &cell.height;
        caption.width = &captionWidth;
        caption.allowance = 10;
        caption.x = column.numberPos + column.numberWidth;
        caption.w = column.captionWidth;
        caption.caption = true;
        // The negated column code, with row and column numbers of 0, sets the caption apart from
        // the number whose cell it shares.
        caption.columnCode = -base.columnCode;
        caption.lineCode = base.lineCode;
        caption.column = caption.row = 0;
        if (makeCell(pass, caption, row.title) && pass.sizing) {
            raise(column.captionWidth, captionWidth, &columnChanged);
            raise(row.height, cell.height);
        }
    };
    // The order of the cases matters: a count under the minimum replaces the values whatever else
    // is set, and second values come before plain ones. qAbs() looks at the size alone: with a
    // minimum of 5, a count of -3 is replaced and -6 is shown.
    if (found && qAbs(found->count) < pass.settings.minCount) {
        Cell below = base;
        below.slot = 15;
        below.kind = BelowMinCell;
        below.value = formats[14].caption;
        below.height = &found->height;
        below.width = &found->width;
        below.x = column.pos;
        below.w = column.width;
        makeCell(pass, below, row.title);
        if (pass.sizing) {
            raise(column.width, found->width, &columnChanged);
            raise(row.height, found->height);
        }
    } else if (found && tab.secondValues() > 0) {
        Cell second = base;
        second.slot = 11;
        second.value = found->total2;
        second.height = &found->height;
        second.width = &found->width;
        second.x = column.pos;
        second.w = column.width;
        makeCell(pass, second, row.title);
        if (pass.settings.showFirstValue)
            valueCell(*found);
    } else if (found) {
        valueCell(*found);
    } else {
        QString text = formats[13].caption;
        if (text.trimmed().isEmpty())
            text = QStringLiteral(" ");
        // With no cell in the tab there is no stored height or width to grow, so locals take the
        // measure and are then raised into the row and the column.
        int height = 0, width = 0;
        Cell empty = base;
        empty.slot = 14;
        empty.kind = EmptyCell;
        empty.value = text;
        empty.height = &height;
        empty.width = &width;
        empty.allowance = 10;
        empty.x = column.pos;
        empty.w = column.width;
        makeCell(pass, empty, row.title);
        if (pass.sizing) {
            raise(column.width, width, &columnChanged);
            raise(row.height, height);
        }
    }
    if (pass.sizing && found) {
        raise(column.width, column.numberWidth, &columnChanged);
        // A number of 600, a caption of 150 and a gap of 40 at scale 1 need a column of 790. The
        // gap ends up to the left of the number, because layoutColumns() aligns number and caption
        // to the right edge.
        const double whole =
            column.numberWidth + column.captionWidth + pass.settings.gap * pass.scale;
        if (column.captionWidth != 0 && column.width < whole) {
            column.width = int(whole);
            columnChanged = true;
        }
    }
}

QCoro::Task<bool> CrossTabPainter::rows(GridPass &pass)
{
    auto &formats = pass.settings.formats;
    gridlib::CrossTab &tab = pass.tab;
    const int rowCount = int(tab.rows().size());
    // The measuring run's messages name the routine as the sizing step.
    const QString routine =
        pass.sizing ? QStringLiteral("SizeCells") : QStringLiteral("Prt_CTRows");
    const auto getError = [&](const char *queue, int index) {
        const gridlib::QueueError &e = tab.lastError();
        return QStringLiteral("*ReportDAT! Express ERROR* [%1]. ").arg(routine) +
               quoted(QStringLiteral("Get(%1, %2)").arg(QLatin1String(queue)).arg(index)) + u' ' +
               e.text.trimmed() + QStringLiteral(" Error No:%1").arg(e.code);
    };
    const auto putError = [&](const char *queue) {
        const gridlib::QueueError &e = tab.lastError();
        return QStringLiteral("ReportDAT! Express Error in [SizeCells], Put(%1). Error:%2 ")
                   .arg(QLatin1String(queue))
                   .arg(e.code) +
               e.text.trimmed();
    };
    bool interrupted = false;
    const QMetaObject::Connection escape =
        QObject::connect(&pass.progress, &shell::run::ProcessWindow::cancelRequested,
                         [&interrupted] { interrupted = true; });
    // The lambda above refers to interrupted, a local of this coroutine, so the connection must be
    // gone before the frame is. The destructor sees to that on every co_return, and being declared
    // after the flag, it runs while the flag still exists.
    struct Disconnect
    {
        QMetaObject::Connection connection;
        ~Disconnect() { QObject::disconnect(connection); }
    } disconnect{escape};
    m_rowNumber = m_columnNumber = 2;
    int cellsMade = 0;
    for (int r = 1; r <= rowCount; ++r) {
        ++pass.progressDone;
        // 30 lines done out of 120 give 25. The cap holds the figure at 100 if the count runs past
        // the total, and a total of 0 shows 100 instead of being divided by.
        const int percent =
            pass.progressTotal > 0
                ? int(qMin<qint64>(100, pass.progressDone * 100 / pass.progressTotal))
                : 100;
        pass.progress.setPercent(percent);
        pass.progress.setPercentText(QStringLiteral("%1% Completados").arg(percent, 5));
        pass.goOn = 1;
        // The flag is cleared before the question so that a later cancel request asks again. An
        // answer other than 1 ends the pass with a beep.
        if (interrupted) {
            interrupted = false;
            pass.goOn = co_await gridlib::User_Interrupt(1, 0);
        }
        if (pass.goOn != 1) {
            QApplication::beep();
            co_return true;
        }
        bool rowChanged = false;
        if (!pass.sizing) {
            const bool totalsLine = pass.settings.columnTotals || pass.settings.grandTotal;
            // For a moment m_lineHeight holds the height of the line that follows: r counts from
            // 1, so rows()[r] is the row after this one. After the last row that is the totals
            // line, or 0 when there is none.
            m_lineHeight =
                r < rowCount ? tab.rows()[size_t(r)].height : (totalsLine ? formats[6].height : 0);
        }
        gridlib::CrossTabRow *row = tab.getRow(r);
        if (!row) {
            const QString text = getError("Q_CTRows", r);
            co_return co_await internalError(text);
        }
        if (!pass.sizing) {
            m_pageBreakDue =
                footerTop(pass) - pass.settings.bottomMargin < m_curY + row->height + m_lineHeight;
            m_lineHeight = row->height;
        }
        // The sizes are remembered so that putRow() is called only when the title or the cells
        // have changed them.
        const int heightBefore = row->height, widthBefore = row->width;
        Cell title{.slot = 1, .kind = RowTitleCell, .value = row->title};
        title.height = &row->height;
        title.width = &row->width;
        title.w = formats[0].width;
        title.lineCode = m_lineCode;
        title.columnCode = LeftColumn;
        title.row = m_rowNumber;
        makeCell(pass, title, row->title);
        if (pass.sizing)
            raise(formats[0].width, row->width);
        // The first column of a line has code 2 and the later ones 3, so the code starts over for
        // each row.
        m_columnCode = 2;
        for (int i = pass.firstColumn; i <= pass.lastColumn; ++i) {
            gridlib::CrossTabColumn *column = tab.getColumn(i);
            if (!column) {
                const QString text = getError("Q_CTCols", i);
                co_return co_await internalError(text);
            }
            bool columnChanged = false;
            rowCells(pass, *row, *column, columnChanged);
            if (pass.sizing && columnChanged && !tab.putColumn(i)) {
                const QString text = putError("Q_CTCols");
                co_return co_await internalError(text);
            }
            if (!pass.sizing)
                ++m_columnNumber;
            m_columnCode = 3;
            // Every fifth cell gives control back to the event loop. Without this a long table
            // would block the window, and a click on cancel could not set interrupted while the
            // cells are being made.
            if (++cellsMade % 5 == 0) {
                QCoro::Task<> pause = QCoro::sleepFor(std::chrono::milliseconds(0));
                co_await std::move(pause);
            }
        }
        rowChanged = row->height != heightBefore || row->width != widthBefore;
        if (pass.sizing && rowChanged && !tab.putRow(r)) {
            const QString text = putError("Q_CTRows");
            co_return co_await internalError(text);
        }
        if (row->count != 0) {
            // rowTotals() also moves m_curY down to the next line, even with row totals switched
            // off, so it cannot be skipped just because no totals are wanted.
            const bool ended = co_await rowTotals(pass, *row);
            if (ended)
                co_return true;
            // This must come before newPage(), whose header() puts the code back to 2 for the
            // first row of the next page.
            m_lineCode = 3;
            if (!pass.sizing && m_pageBreakDue) {
                const bool pageEnded = co_await newPage(pass);
                if (pageEnded)
                    co_return true;
            }
        }
        if (!pass.sizing)
            ++m_rowNumber;
    }
    co_return false;
}

// A total in the row-total column (a row's or the grand total): its number, then the
// text after numbers beside it.
void CrossTabPainter::rowColumnTotal(GridPass &pass, const Cell &base, TotalCells cells,
                                     const gridlib::CellValue &value, const QString &rowTitle)
{
    auto &formats = pass.settings.formats;
    Cell total = base;
    total.slot = cells.slot;
    total.kind = cells.total;
    total.value = value;
    total.width = &formats[1].width;
    total.x = m_rowTotNPos;
    total.w = formats[1].width;
    total.wholeX = m_rowTotPos;
    total.wholeW = m_rowTotWid;
    makeCell(pass, total, rowTitle);
    Cell caption = base;
    caption.slot = 12;
    caption.format = 3;
    caption.kind = cells.caption;
    caption.value = formats[11].caption;
    caption.width = &formats[2].width;
    caption.allowance = 10;
    caption.x = m_rowTotUPos;
    caption.w = formats[2].width;
    caption.caption = true;
    // With the line code negated, makeCell() does not put the page break on the caption; the
    // number beside it carries the mark.
    caption.lineCode = -base.lineCode;
    caption.columnCode = -RowTotalColumn;
    caption.row = 0;
    makeCell(pass, caption, rowTitle);
}

QCoro::Task<bool> CrossTabPainter::rowTotals(GridPass &pass, gridlib::CrossTabRow &row)
{
    auto &formats = pass.settings.formats;
    if (pass.settings.rowTotals && pass.lastColumnSet) {
        Cell base;
        base.lineCode = m_lineCode;
        base.columnCode = RowTotalColumn;
        base.row = m_rowNumber;
        base.height = &row.height;
        if (row.count < pass.settings.minCount) {
            // The text is measured through a local because m_rowTotWid belongs to the layout. The
            // sizing run then raises the width of the number format, which makes room for the
            // text.
            int width = m_rowTotWid;
            Cell below = base;
            below.slot = 15;
            below.kind = RowTotalBelowMinCell;
            below.value = pass.settings.belowMinText;
            below.width = &width;
            below.allowance = 10;
            below.x = m_rowTotPos;
            below.w = m_rowTotWid;
            makeCell(pass, below, row.title);
            if (pass.sizing)
                raise(formats[1].width, width);
        } else {
            rowColumnTotal(pass, base, {2, RowTotalCell, RowTotalCaptionCell}, row.total1,
                           row.title);
        }
    }
    if (!pass.sizing)
        m_curY += m_lineHeight;
    co_return false;
}

QCoro::Task<bool> CrossTabPainter::columnTotals(GridPass &pass)
{
    auto &formats = pass.settings.formats;
    // Either total is enough to need the line, so the label is made and the line takes up its
    // height even when only the grand total is wanted.
    if (!pass.settings.columnTotals && !pass.settings.grandTotal)
        co_return false;
    if (!pass.sizing)
        m_lineHeight = formats[6].height;
    Cell base;
    base.lineCode = TotalsLine;
    // The cells of this line are all measured into formats[6].height, which rows() relies on when
    // it checks whether the totals line still fits below the last row.
    base.height = &formats[6].height;
    Cell label = base;
    label.slot = 8;
    label.kind = TotalsLabelCell;
    label.value = formats[7].caption;
    label.width = &formats[0].width;
    label.w = formats[0].width;
    label.columnCode = LeftColumn;
    makeCell(pass, label);
    if (pass.settings.columnTotals) {
        m_columnCode = m_columnNumber = 2;
        for (int i = pass.firstColumn; i <= pass.lastColumn; ++i) {
            gridlib::CrossTabColumn *column = pass.tab.getColumn(i);
            if (!column) {
                const gridlib::QueueError &e = pass.tab.lastError();
                const QString text =
                    QStringLiteral("*ReportDAT! Express ERROR* [Prt_ColTotals]. ") +
                    quoted(QStringLiteral("Get(Q_CTCols, CTIdx)")) + u' ' + e.text +
                    QString::number(e.code);
                co_return co_await internalError(text);
            }
            Cell cell = base;
            cell.columnCode = m_columnCode;
            cell.column = m_columnNumber;
            // The text for a small count gets the whole column, while a real total starts at
            // numberPos so that it lines up with the numbers above it.
            if (column->count < pass.settings.minCount) {
                Cell below = cell;
                below.slot = 15;
                below.kind = ColumnTotalBelowMinCell;
                below.value = pass.settings.belowMinText;
                below.width = &column->width;
                below.x = column->pos;
                below.w = column->width;
                makeCell(pass, below);
            } else {
                Cell total = cell;
                total.slot = 7;
                total.kind = ColumnTotalCell;
                total.value = column->total1;
                total.width = &column->numberWidth;
                total.x = column->numberPos;
                total.w = column->numberWidth;
                total.wholeX = column->pos;
                total.wholeW = column->width;
                makeCell(pass, total);
                Cell caption = base;
                caption.slot = 12;
                caption.kind = ColumnTotalCaptionCell;
                caption.value = formats[11].caption;
                caption.width = &column->captionWidth;
                caption.allowance = 10;
                caption.x = column->numberPos + column->numberWidth;
                caption.w = column->captionWidth;
                caption.caption = true;
                caption.lineCode = -TotalsLine;
                caption.columnCode = -m_columnCode;
                makeCell(pass, caption);
            }
            ++m_columnNumber;
            m_columnCode = 3;
        }
    }
    // The grand total shares the row-total column, so it too waits for the last column set.
    if (pass.settings.grandTotal && pass.lastColumnSet) {
        Cell cell = base;
        cell.columnCode = RowTotalColumn;
        if (pass.tab.grandCount() < pass.settings.minCount) {
            Cell below = cell;
            below.slot = 15;
            // Slot 15 supplies the control, but format 13 makes makeCell() consult formats[12],
            // the slot of the grand total this text replaces.
            below.format = 13;
            below.kind = GrandBelowMinCell;
            below.value = pass.settings.belowMinText;
            below.width = &formats[1].width;
            below.x = m_rowTotPos;
            below.w = m_rowTotWid;
            makeCell(pass, below);
        } else {
            rowColumnTotal(pass, cell, {13, GrandTotalCell, GrandCaptionCell},
                           pass.tab.grandTotal());
        }
    }
    if (!pass.sizing)
        m_curY += m_lineHeight;
    co_return false;
}

QCoro::Task<bool> CrossTabPainter::newPage(GridPass &pass)
{
    // band() must run first: it takes the cells out of m_items, which header() empties for the new
    // page. If the finished page cannot be recorded, no new one is begun.
    const bool bandEnded = co_await band(pass);
    if (bandEnded)
        co_return true;
    const bool headerEnded = co_await header(pass);
    co_return headerEnded;
}

void CrossTabPainter::addHeaderBand(GridPass &pass, report::Page &page) const
{
    // Positions here are in thousandths of an inch, like the band heights. The logo ends at 600
    // and the lower legend ring at 560, so the contents stay within the band of 700.
    const double left = pass.pageMargin + pass.settings.leftMargin;
    report::ImageItem logo;
    logo.box = QRectF(left, 50, 1500, 550);
    logo.fileName = rt::findPathIgnoringCase(QStringLiteral("Logo.bmp"));
    page.items.push_back(logo);
    // The green ring stands for the most and the red one for the least whatever the kind; only the
    // wording differs between purchases and the other grids.
    const bool purchases = m_kind == GridKind::Compras;
    const QString more =
        purchases ? QStringLiteral("MAIS comprado") : QStringLiteral("MAIS saídas");
    const QString less =
        purchases ? QStringLiteral("MENOS comprado") : QStringLiteral("MENOS saídas");
    report::FontSpec legendFont;
    legendFont.bold = true;
    const double legendX = left + 1800;
    const std::array<std::pair<QColor, QString>, 2> legend = {std::pair{QColor(0, 0x80, 0), more},
                                                              std::pair{QColor(0xFF, 0, 0), less}};
    for (size_t i = 0; i < legend.size(); ++i) {
        const double y = 120 + double(i) * 250;
        report::BoxItem ring;
        ring.box = QRectF(legendX, y, 350, 190);
        ring.border = legend[i].first;
        ring.fill = Qt::white;
        ring.borderWidth = 15;
        ring.ellipse = true;
        page.items.push_back(ring);
        report::TextItem text;
        text.box = QRectF(legendX + 450, y, 2000, 190);
        text.text = legend[i].second;
        text.font = legendFont;
        text.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        page.items.push_back(text);
    }
    report::TextItem pagina;
    // The box starts its own width of 2000 before the right margin: a page 8500 wide with a page
    // margin of 250 and no extra right margin has it from 6250 to 8250.
    pagina.box =
        QRectF(pass.pageWidth - pass.pageMargin - pass.settings.rightMargin - 2000, 100, 2000, 200);
    pagina.text = m_pagina;
    pagina.font.pointSize = 9;
    pagina.font.bold = true;
    pagina.alignment = Qt::AlignRight | Qt::AlignVCenter;
    page.items.push_back(pagina);
}

QCoro::Task<bool> CrossTabPainter::band(GridPass &pass)
{
    // The sizing run places no cells, so it has no page to record.
    if (pass.sizing)
        co_return false;
    report::Page page{pass.setup, {}};
    addHeaderBand(pass, page);
    for (report::PageItem &item : m_items)
        page.items.push_back(std::move(item));
    // The items were moved into the page and only emptied shells remain, so they are dropped
    // before new cells are added.
    m_items.clear();
    if (!pass.pages.addPage(std::move(page))) {
        // goOn gets a value other than 1, the one rows() takes as leave to continue, and the true
        // result ends the pass once the message has been answered.
        pass.goOn = 2;
        co_await shell::run::pagesNotRecorded(pass.pages.folderError());
        co_return true;
    }
    co_return false;
}

} // namespace grids

TREV_COROUTINE_FRAMES_END
