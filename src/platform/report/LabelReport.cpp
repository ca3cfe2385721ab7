#include "platform/report/LabelReport.h"

#include "platform/report/BarCode.h"
#include "platform/report/TextMeasure.h"

#include <algorithm>
#include <type_traits>

namespace report {

namespace {

// Keeps an item short of its label's right edge, where the next label starts, in every
// column, the last one too: a text is clipped there (one sized by its text gets a box
// that ends there), and loses there what the paper does not show, so the text output
// stops at the edge too; bars, which no cut leaves readable, are narrowed with their
// quiet zones into the label (`left` to `edge`), or left out where they cannot be read
// there. False when nothing of the item is left.
bool keepWithin(PageItem &item, double left, double edge, Unit unit)
{
    return std::visit(
        [left, edge, unit](auto &i) {
            using Item = std::decay_t<decltype(i)>;
            if constexpr (std::is_same_v<Item, BarCodeItem>) {
                const std::optional<QRectF> fitted = fitBars(i, left, edge, unit);
                if (!fitted)
                    return false;
                i.box = *fitted;
                return true;
            } else if constexpr (std::is_same_v<Item, LineItem>) {
                if (std::min(i.line.x1(), i.line.x2()) >= edge)
                    return false;
                i.line.setP1({std::min(i.line.x1(), edge), i.line.y1()});
                i.line.setP2({std::min(i.line.x2(), edge), i.line.y2()});
                return true;
            } else {
                if (i.box.left() >= edge)
                    return false;
                bool atEdge = false;
                if constexpr (std::is_same_v<Item, TextItem>) {
                    const bool fromLeft = !(i.alignment & (Qt::AlignRight | Qt::AlignHCenter));
                    if (i.box.width() <= 0 && fromLeft) {
                        i.box.setWidth(edge - i.box.left());
                        atEdge = true;
                    }
                }
                if constexpr (std::is_same_v<Item, TextItem> || std::is_same_v<Item, TextBoxItem> ||
                              std::is_same_v<Item, BoxItem>) {
                    if (i.box.width() > 0 && i.box.right() > edge) {
                        i.box.setRight(edge);
                        atEdge = true;
                    }
                }
                if constexpr (std::is_same_v<Item, TextItem>) {
                    if (atEdge)
                        i.text = visibleText(i, unit);
                }
                return true;
            }
        },
        item);
}

} // namespace

LabelReport::LabelReport(PageRecorder &recorder, const LabelSheet &sheet)
    : m_recorder(recorder), m_sheet(sheet)
{}

void LabelReport::print(const Band &label)
{
    if (m_onPage == 0)
        m_page = Page{m_sheet.pageSetup(), {}};
    const QPointF corner = m_sheet.labelOrigin(m_onPage);
    QPointF origin = corner + m_sheet.shift();
    Band sized = label;
    sized.setWidth(m_sheet.labelSize().width());
    sized.setHeight(m_sheet.labelSize().height());
    std::vector<PageItem> items;
    sized.appendItems(items, origin, sized.width());
    // Nothing reaches the next label.
    const double edge = corner.x() + m_sheet.labelSize().width();
    for (PageItem &item : items)
        if (keepWithin(item, corner.x(), edge, m_sheet.pageSetup().unit))
            m_page.items.push_back(std::move(item));
    ++m_count;
    if (++m_onPage == m_sheet.perPage()) {
        if (!m_recorder.addPage(std::move(m_page)))
            m_failed = true;
        m_onPage = 0;
    }
}

bool LabelReport::finish()
{
    if (m_onPage > 0) {
        if (!m_recorder.addPage(std::move(m_page)))
            m_failed = true;
        m_onPage = 0;
    }
    return !m_failed;
}

} // namespace report
