#include "grids/CrossTabPainter.h"

#include "shell/run/ProcessWindow.h"

#include "platform/gridlib/GridLibrary.h"
#include "platform/rt/CaseInsensitivePath.h"
#include "platform/rt/Picture.h"
#include "platform/win/Message.h"

#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QFontMetricsF>
#include <chrono>

namespace grids {

namespace {

constexpr int crossTabHeaderBand = 700; // thousandths of an inch
constexpr int crossTabFooterBand = 250;
constexpr int crossTabColumnPad = 120;

report::FontSpec cellFont(int kind)
{
    report::FontSpec font;
    font.pointSize = kind == TitleLineCell ? 11 : 8;
    font.bold = kind == TitleLineCell || kind == ColumnTitleCell || kind == CornerCell ||
                kind == RowTotalTitleCell || kind == TotalsLabelCell || kind == ColumnTotalCell ||
                kind == RowTotalCell || kind == GrandTotalCell;
    return font;
}

// Measured at a large pixel size and scaled, so that the screen's resolution plays no part.
QSize measureText(const QString &text, const report::FontSpec &spec)
{
    QFont font = report::toQFont(spec);
    font.setPixelSize(100);
    const QFontMetricsF metrics(font);
    const double perPixel = spec.pointSize / 100.0 * 1000.0 / 72.0;
    // A little slack: the printer's and the PDF's rendering run wider than the metrics.
    return QSize(int(metrics.horizontalAdvance(text) * perPixel * 1.1 + 30),
                 int(metrics.height() * perPixel * 1.15 + 0.5));
}

QString numberText(const gridlib::GridFormatSlot &slot, const rt::Decimal &value)
{
    rt::Picture picture = rt::Picture::parse(slot.picture);
    if (!picture.isValid() || slot.picture.isEmpty())
        picture = rt::Picture::parse(u"@N-14`2");
    return picture.format(value).trimmed();
}

void raise(int &target, int value)
{
    target = gridlib::CTMax(target, value);
}

} // namespace

CrossTabPainter::CrossTabPainter(GridKind kind) : m_kind(kind), m_measure(measureText) {}

QString CrossTabPainter::pageText(int pageNumber, int columnSet, bool lastColumnSet)
{
    QString text = QStringLiteral("Page ") + QString::number(pageNumber);
    if (!(columnSet == 1 && lastColumnSet))
        text += u'-' + QString::number(columnSet);
    return QStringLiteral("Página: ") + text.mid(4, 10);
}

int CrossTabPainter::footerTop(const GridPass &pass) const
{
    return pass.detailHeight;
}

void CrossTabPainter::printPageNo(GridPass &pass)
{
    m_pagina = pageText(pass.pageNumber, pass.columnSet, pass.lastColumnSet);
}

bool CrossTabPainter::makeCell(GridPass &pass, Cell cell, const QString &rowTitle)
{
    auto &formats = pass.settings.formats;
    const gridlib::GridFormatSlot &slot = formats[size_t(cell.slot - 1)];
    QString control = cell.number ? numberText(slot, cell.value) : cell.text;
    GridCellMark mark;
    if (cell.kind != 0) {
        GridCellInput in;
        in.kind = m_kind;
        in.cellKind = cell.kind;
        in.cellText = control.left(50);
        in.value = cell.value;
        in.rowTitle = rowTitle;
        in.range = &pass.range;
        in.data1 = pass.selection.Data1;
        in.data2 = pass.selection.Data2;
        formatGridCell(in, control, mark);
    }
    if (cell.caption && control.trimmed().isEmpty())
        return false;
    const report::FontSpec font = cellFont(cell.kind);
    if (pass.sizing) {
        const QSize size = m_measure(control, font);
        if (cell.height)
            raise(*cell.height, size.height());
        if (cell.width)
            raise(*cell.width, size.width() + cell.allowance);
        return true;
    }
    const double y = pass.headerHeight + m_curY;
    if (mark.set) {
        report::BoxItem ring;
        const bool whole = cell.wholeW > 0;
        ring.box = QRectF(m_gridLeft + (whole ? cell.wholeX : cell.x), y,
                          whole ? cell.wholeW : cell.w, m_lineHeight);
        ring.border = mark.pen;
        ring.borderWidth = mark.penWidth * 5;
        ring.rounded = true;
        m_items.push_back(ring);
    }
    report::TextItem item;
    item.box = QRectF(m_gridLeft + cell.x, y, cell.w, m_lineHeight);
    item.text = control;
    item.font = font;
    item.alignment =
        (cell.number                                                      ? Qt::AlignRight
         : cell.kind == ColumnTitleCell || cell.kind == RowTotalTitleCell ? Qt::AlignHCenter
                                                                          : Qt::AlignLeft) |
        Qt::AlignVCenter;
    m_items.push_back(item);
    return true;
}

// Columns side by side after the row titles; a column that passes the page's width
// starts the next column set at the same left edge, and the last set keeps room for
// the row totals. A column wider than the page alone is put at 0.
void CrossTabPainter::layoutColumns(GridPass &pass)
{
    auto &formats = pass.settings.formats;
    auto &columns = pass.tab.columns();
    m_gridLeft = int(pass.settings.leftMargin);
    const int available =
        int(pass.pageWidth - pass.settings.leftMargin - pass.settings.rightMargin);
    const int left = formats[0].width + crossTabColumnPad;
    m_rowTotWid = formats[3].width;
    std::vector<size_t> setStarts{0};
    int x = left;
    for (size_t i = 0; i < columns.size(); ++i) {
        auto &column = columns[i];
        raise(column.width, column.numberWidth + column.captionWidth);
        if (x > left && x + column.width > available) {
            setStarts.push_back(i);
            x = left;
        }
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
        if (end + m_rowTotWid <= available || columns.size() - first < 2)
            break;
        size_t move = columns.size() - 1;
        while (move > first + 1 &&
               columns[move - 1].pos + columns[move - 1].width + crossTabColumnPad + m_rowTotWid >
                   available)
            --move;
        int nx = left;
        for (size_t i = move; i < columns.size(); ++i) {
            columns[i].numberPos += nx - columns[i].pos;
            columns[i].pos = nx;
            nx += columns[i].width + crossTabColumnPad;
        }
        setStarts.push_back(move);
    }
    const auto &last = columns.back();
    m_rowTotPos = last.pos + last.width + crossTabColumnPad;
    m_rowTotNPos = m_rowTotPos;
    m_rowTotUPos = m_rowTotNPos + formats[1].width;
    m_gridWidth = m_rowTotPos + m_rowTotWid;
    m_laidOut = true;
}

QCoro::Task<bool> CrossTabPainter::header(GridPass &pass)
{
    auto &formats = pass.settings.formats;
    if (pass.designedHeader == 0) {
        pass.designedHeader = crossTabHeaderBand;
        pass.footerHeight = crossTabFooterBand;
        pass.headerHeight = int(pass.designedHeader + pass.settings.headerSpace);
        pass.bodyHeight = pass.pageHeight - pass.headerHeight;
        pass.detailHeight = pass.bodyHeight - pass.footerHeight;
    }
    ++pass.pageNumber;
    printPageNo(pass);
    m_curY = formats[8].height >= 40 ? formats[8].height / 5 : 0;
    m_items.clear(); // the previous page's cells
    const int count = int(pass.tab.columns().size());
    pass.lastColumn = count;
    pass.lastColumnSet = true;
    if (!pass.sizing) {
        if (!m_laidOut)
            layoutColumns(pass);
        int lastPos = 0;
        for (int i = pass.firstColumn; i <= count; ++i) {
            const int pos = pass.tab.columns()[size_t(i - 1)].pos;
            if (pos <= lastPos) {
                pass.lastColumn = i - 1;
                pass.lastColumnSet = false;
                break;
            }
            lastPos = pos;
        }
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
    if (!formats[8].caption.trimmed().isEmpty()) {
        m_lineHeight = formats[8].height;
        Cell title{.slot = 9, .kind = TitleLineCell, .text = formats[8].caption};
        title.height = &formats[8].height;
        title.width = &formats[8].width;
        title.w = formats[8].width;
        makeCell(pass, title);
        m_curY = int(m_curY + m_lineHeight + pass.settings.titleGap * pass.scale);
    }
    m_lineHeight = formats[5].height;
    Cell corner{.slot = 5, .kind = CornerCell, .text = formats[4].caption};
    corner.height = &formats[5].height;
    corner.width = &formats[0].width;
    corner.w = formats[0].width;
    makeCell(pass, corner);
    for (int i = pass.firstColumn; i <= pass.lastColumn; ++i) {
        gridlib::CrossTabColumn &column = pass.tab.columns()[size_t(i - 1)];
        Cell title{.slot = 6, .kind = ColumnTitleCell, .text = column.title};
        title.height = &formats[5].height;
        title.width = &column.width;
        title.x = column.pos;
        title.w = column.width;
        makeCell(pass, title);
    }
    if (pass.settings.rowTotals && pass.lastColumnSet) {
        Cell title{.slot = 4, .kind = RowTotalTitleCell, .text = formats[3].caption};
        title.height = &formats[5].height;
        title.width = &formats[3].width;
        title.x = m_rowTotPos;
        title.w = m_rowTotWid;
        makeCell(pass, title);
    }
    if (!pass.sizing) {
        printPageNo(pass);
        m_curY += m_lineHeight;
    }
    co_return false;
}

QCoro::Task<bool> CrossTabPainter::rows(GridPass &pass)
{
    auto &formats = pass.settings.formats;
    auto &rows = pass.tab.rows();
    bool interrupted = false;
    const QMetaObject::Connection escape =
        QObject::connect(&pass.progress, &shell::run::ProcessWindow::cancelRequested,
                         [&interrupted] { interrupted = true; });
    int cellsMade = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        ++pass.progressDone;
        const int percent =
            pass.progressTotal > 0
                ? int(qMin<qint64>(100, pass.progressDone * 100 / pass.progressTotal))
                : 100;
        pass.progress.setPercent(percent);
        pass.progress.setPercentText(QStringLiteral("%1% Completados").arg(percent, 5));
        pass.goOn = 1;
        if (interrupted) {
            interrupted = false;
            pass.goOn = co_await gridlib::User_Interrupt(1, 0);
        }
        if (pass.goOn != 1) {
            QObject::disconnect(escape);
            QApplication::beep();
            co_return true;
        }
        bool breakDue = false;
        gridlib::CrossTabRow &row = rows[r];
        if (!pass.sizing) {
            const bool totalsLine = pass.settings.columnTotals || pass.settings.grandTotal;
            const int next =
                r + 1 < rows.size() ? rows[r + 1].height : (totalsLine ? formats[6].height : 0);
            breakDue = footerTop(pass) - pass.settings.bottomMargin < m_curY + row.height + next;
            m_lineHeight = row.height;
        }
        Cell title{.slot = 1, .kind = RowTitleCell, .text = row.title};
        title.height = &row.height;
        title.width = &row.width;
        title.w = formats[0].width;
        makeCell(pass, title, row.title);
        if (pass.sizing)
            raise(formats[0].width, row.width);
        for (int i = pass.firstColumn; i <= pass.lastColumn; ++i) {
            gridlib::CrossTabColumn &column = pass.tab.columns()[size_t(i - 1)];
            gridlib::CrossTabCell *found = pass.tab.cell(row.title, column.title);
            if (found && qAbs(found->count) < pass.settings.minCount) {
                const QString text = formats[14].caption;
                Cell below{.slot = 15, .kind = BelowMinCell, .text = text};
                below.value = rt::Decimal::parse(text.trimmed()).value_or(rt::Decimal());
                below.height = &found->height;
                below.width = &found->width;
                below.x = column.pos;
                below.w = column.width;
                makeCell(pass, below, row.title);
                if (pass.sizing) {
                    raise(column.width, found->width);
                    raise(row.height, found->height);
                }
            } else if (found) {
                Cell value{.slot = 10, .kind = ValueCell, .number = true, .value = found->total1};
                value.height = &found->height;
                value.width = &found->width;
                value.x = column.numberPos;
                value.w = column.numberWidth;
                value.wholeX = column.pos;
                value.wholeW = column.width;
                makeCell(pass, value, row.title);
                if (pass.sizing) {
                    raise(column.numberWidth, found->width);
                    raise(row.height, found->height);
                }
                int captionWidth = 0;
                Cell caption{.slot = 12, .kind = ValueCaptionCell, .text = formats[11].caption};
                caption.height = &found->height;
                caption.width = &captionWidth;
                caption.allowance = 10;
                caption.x = column.numberPos + column.numberWidth;
                caption.w = column.captionWidth;
                caption.caption = true;
                if (makeCell(pass, caption, row.title) && pass.sizing) {
                    raise(column.captionWidth, captionWidth);
                    raise(row.height, found->height);
                }
            } else {
                QString text = formats[13].caption;
                if (text.trimmed().isEmpty())
                    text = QStringLiteral(" ");
                int height = 0, width = 0;
                Cell empty{.slot = 14, .kind = EmptyCell, .text = text};
                empty.height = &height;
                empty.width = &width;
                empty.allowance = 10;
                empty.x = column.pos;
                empty.w = column.width;
                makeCell(pass, empty, row.title);
                if (pass.sizing) {
                    raise(column.width, width);
                    raise(row.height, height);
                }
            }
            if (pass.sizing && found) {
                raise(column.width, column.numberWidth);
                const double whole =
                    column.numberWidth + column.captionWidth + pass.settings.gap * pass.scale;
                if (column.captionWidth != 0 && column.width < whole)
                    column.width = int(whole);
            }
            if (++cellsMade % 5 == 0) {
                QCoro::Task<> pause = QCoro::sleepFor(std::chrono::milliseconds(0));
                co_await std::move(pause);
            }
        }
        if (row.count != 0) {
            const bool ended = co_await rowTotals(pass, row);
            if (ended) {
                QObject::disconnect(escape);
                co_return true;
            }
            if (!pass.sizing && breakDue) {
                const bool pageEnded = co_await newPage(pass);
                if (pageEnded) {
                    QObject::disconnect(escape);
                    co_return true;
                }
            }
        }
    }
    QObject::disconnect(escape);
    co_return false;
}

QCoro::Task<bool> CrossTabPainter::rowTotals(GridPass &pass, gridlib::CrossTabRow &row)
{
    auto &formats = pass.settings.formats;
    if (pass.settings.rowTotals && pass.lastColumnSet) {
        if (row.count < pass.settings.minCount) {
            int width = m_rowTotWid;
            Cell below{
                .slot = 15, .kind = RowTotalBelowMinCell, .text = pass.settings.belowMinText};
            below.height = &row.height;
            below.width = &width;
            below.allowance = 10;
            below.x = m_rowTotPos;
            below.w = m_rowTotWid;
            makeCell(pass, below, row.title);
            if (pass.sizing)
                raise(formats[1].width, width);
        } else {
            Cell total{.slot = 2, .kind = RowTotalCell, .number = true, .value = row.total1};
            total.height = &row.height;
            total.width = &formats[1].width;
            total.x = m_rowTotNPos;
            total.w = formats[1].width;
            total.wholeX = m_rowTotPos;
            total.wholeW = m_rowTotWid;
            makeCell(pass, total, row.title);
            Cell caption{.slot = 12, .kind = RowTotalCaptionCell, .text = formats[11].caption};
            caption.height = &row.height;
            caption.width = &formats[2].width;
            caption.allowance = 10;
            caption.x = m_rowTotUPos;
            caption.w = formats[2].width;
            caption.caption = true;
            makeCell(pass, caption, row.title);
        }
    }
    if (!pass.sizing)
        m_curY += m_lineHeight;
    co_return false;
}

QCoro::Task<bool> CrossTabPainter::columnTotals(GridPass &pass)
{
    auto &formats = pass.settings.formats;
    if (!pass.settings.columnTotals && !pass.settings.grandTotal)
        co_return false;
    if (!pass.sizing)
        m_lineHeight = formats[6].height;
    Cell label{.slot = 8, .kind = TotalsLabelCell, .text = formats[7].caption};
    label.height = &formats[6].height;
    label.width = &formats[0].width;
    label.w = formats[0].width;
    makeCell(pass, label);
    if (pass.settings.columnTotals) {
        for (int i = pass.firstColumn; i <= pass.lastColumn; ++i) {
            gridlib::CrossTabColumn &column = pass.tab.columns()[size_t(i - 1)];
            if (column.count < pass.settings.minCount) {
                Cell below{.slot = 15,
                           .kind = ColumnTotalBelowMinCell,
                           .text = pass.settings.belowMinText};
                below.height = &formats[6].height;
                below.width = &column.width;
                below.x = column.pos;
                below.w = column.width;
                makeCell(pass, below);
                continue;
            }
            Cell total{.slot = 7, .kind = ColumnTotalCell, .number = true, .value = column.total1};
            total.height = &formats[6].height;
            total.width = &column.numberWidth;
            total.x = column.numberPos;
            total.w = column.numberWidth;
            total.wholeX = column.pos;
            total.wholeW = column.width;
            makeCell(pass, total);
            Cell caption{.slot = 12, .kind = ColumnTotalCaptionCell, .text = formats[11].caption};
            caption.height = &formats[6].height;
            caption.width = &column.captionWidth;
            caption.allowance = 10;
            caption.x = column.numberPos + column.numberWidth;
            caption.w = column.captionWidth;
            caption.caption = true;
            makeCell(pass, caption);
        }
    }
    if (pass.settings.grandTotal && pass.lastColumnSet) {
        if (pass.tab.grandCount() < pass.settings.minCount) {
            Cell below{.slot = 15, .kind = GrandBelowMinCell, .text = pass.settings.belowMinText};
            below.height = &formats[6].height;
            below.width = &formats[1].width;
            below.x = m_rowTotPos;
            below.w = m_rowTotWid;
            makeCell(pass, below);
        } else {
            Cell total{
                .slot = 13, .kind = GrandTotalCell, .number = true, .value = pass.tab.grandTotal()};
            total.height = &formats[6].height;
            total.width = &formats[1].width;
            total.x = m_rowTotNPos;
            total.w = formats[1].width;
            total.wholeX = m_rowTotPos;
            total.wholeW = m_rowTotWid;
            makeCell(pass, total);
            Cell caption{.slot = 12, .kind = GrandCaptionCell, .text = formats[11].caption};
            caption.height = &formats[6].height;
            caption.width = &formats[2].width;
            caption.allowance = 10;
            caption.x = m_rowTotUPos;
            caption.w = formats[2].width;
            caption.caption = true;
            makeCell(pass, caption);
        }
    }
    if (!pass.sizing)
        m_curY += m_lineHeight;
    co_return false;
}

QCoro::Task<bool> CrossTabPainter::newPage(GridPass &pass)
{
    const bool bandEnded = co_await band(pass);
    if (bandEnded)
        co_return true;
    const bool headerEnded = co_await header(pass);
    co_return headerEnded;
}

void CrossTabPainter::addHeaderBand(GridPass &pass, report::Page &page) const
{
    const double left = pass.settings.leftMargin;
    report::ImageItem logo;
    logo.box = QRectF(left, 50, 1500, 550);
    logo.fileName = rt::findPathIgnoringCase(QStringLiteral("Logo.bmp"));
    page.items.push_back(logo);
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
        ring.rounded = true;
        page.items.push_back(ring);
        report::TextItem text;
        text.box = QRectF(legendX + 450, y, 2000, 190);
        text.text = legend[i].second;
        text.font = legendFont;
        text.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        page.items.push_back(text);
    }
    report::TextItem pagina;
    pagina.box = QRectF(pass.pageWidth - pass.settings.rightMargin - 2000, 100, 2000, 200);
    pagina.text = m_pagina;
    pagina.font.pointSize = 9;
    pagina.font.bold = true;
    pagina.alignment = Qt::AlignRight | Qt::AlignVCenter;
    page.items.push_back(pagina);
}

QCoro::Task<bool> CrossTabPainter::band(GridPass &pass)
{
    if (pass.sizing)
        co_return false;
    report::Page page{pass.setup, {}};
    addHeaderBand(pass, page);
    for (report::PageItem &item : m_items)
        page.items.push_back(std::move(item));
    m_items.clear();
    if (!pass.pages.addPage(std::move(page))) {
        co_return true;
    }
    co_return false;
}

} // namespace grids
