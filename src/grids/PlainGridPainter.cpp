/*
 * Lays a cross table out as text, one line per table row with a field for each column and a total.
 * The header, rows and columnTotals steps all print through line(), which opens a page when none
 * is open and breaks a full one. The steps share the open page and the height reached on it. A
 * page reaches pass.pages only through finishPage, so the last one waits for newPage or band to
 * close it.
 */
#include "grids/PlainGridPainter.h"

namespace grids {

namespace {

constexpr double plainLineHeight = 180; // thousandths of an inch
constexpr double plainMargin = 250;
constexpr double plainTitleWidth = 3000;
constexpr double plainColumnWidth = 900;

QString plainNumber(const rt::Decimal &value)
{
    return value.toString(2);
}

} // namespace

// Replaces an open page without adding it, so finishPage comes first wherever the old page's lines
// must be kept.
void PlainGridPainter::startPage(GridPass &pass)
{
    m_page = report::Page{pass.setup, {}};
    m_y = plainMargin;
    ++pass.pageNumber;
}

void PlainGridPainter::finishPage(GridPass &pass)
{
    // A sizing pass drops its pages here, though startPage has already counted them in pageNumber.
    if (m_page && !pass.sizing)
        pass.pages.addPage(std::move(*m_page));
    m_page.reset();
}

void PlainGridPainter::line(GridPass &pass, const QStringList &texts, bool bold)
{
    if (!m_page)
        startPage(pass);
    // The whole line must fit above the bottom margin: with a page height of 11000, lines start at
    // 250 and 58 of them fit.
    if (m_y + plainLineHeight > pass.pageHeight - plainMargin) {
        finishPage(pass);
        startPage(pass);
    }
    double x = plainMargin;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const double width = i == 0 ? plainTitleWidth : plainColumnWidth;
        report::TextItem item;
        item.box = QRectF(x, m_y, width, plainLineHeight);
        item.text = texts[i];
        item.font.pointSize = 8;
        item.font.bold = bold;
        item.alignment = i == 0 ? Qt::AlignLeft : Qt::AlignRight;
        m_page->items.push_back(item);
        x += width;
    }
    m_y += plainLineHeight;
}

QCoro::Task<bool> PlainGridPainter::header(GridPass &pass)
{
    startPage(pass);
    QStringList titles{QString()};
    for (const gridlib::CrossTabColumn &column : pass.tab.columns())
        titles << column.title.trimmed();
    titles << QStringLiteral("Total");
    line(pass, titles, true);
    pass.lastColumn = int(pass.tab.columns().size());
    pass.lastColumnSet = true;
    co_return false;
}

QCoro::Task<bool> PlainGridPainter::rows(GridPass &pass)
{
    for (const gridlib::CrossTabRow &row : pass.tab.rows()) {
        QStringList texts{row.title};
        for (const gridlib::CrossTabColumn &column : pass.tab.columns()) {
            // A row without a cell in this column gets an empty text, which keeps the later values
            // under their own titles.
            const gridlib::CrossTabCell *cell = pass.tab.cell(row.title, column.title);
            texts << (cell ? plainNumber(cell->total1) : QString());
        }
        texts << plainNumber(row.total1);
        line(pass, texts);
    }
    co_return false;
}

QCoro::Task<bool> PlainGridPainter::columnTotals(GridPass &pass)
{
    QStringList texts{QStringLiteral("Total")};
    for (const gridlib::CrossTabColumn &column : pass.tab.columns())
        texts << plainNumber(column.total1);
    texts << plainNumber(pass.tab.grandTotal());
    line(pass, texts, true);
    co_return false;
}

QCoro::Task<bool> PlainGridPainter::newPage(GridPass &pass)
{
    finishPage(pass);
    co_return false;
}

QCoro::Task<bool> PlainGridPainter::band(GridPass &pass)
{
    finishPage(pass);
    co_return false;
}

} // namespace grids
