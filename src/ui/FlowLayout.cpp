/*
 * Arranges items in left-to-right rows that wrap at the available width. Measuring and placing
 * share one routine, arrange: heightForWidth runs it without moving anything, setGeometry runs it
 * to position the items, so the height promised to Qt matches the rows produced. Empty items, such
 * as hidden widgets, take no space in either pass.
 */
#include "ui/FlowLayout.h"

#include <QWidget>
#include <algorithm>

namespace ui {

FlowLayout::FlowLayout(QWidget *parent, int spacing) : QLayout(parent), m_spacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // takeAt gives up ownership and returns null once the list is empty, which ends the loop.
    // Deleting a widget's item does not delete the widget.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    invalidate();
    return m_items.takeAt(index);
}

int FlowLayout::heightForWidth(int width) const
{
    // Only the width matters here; arrange never reads the rectangle's height.
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    // As narrow as its widest control; as tall as one row of it.
    QSize size;
    for (const QLayoutItem *item : m_items)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // One row of everything.
    int width = 0, height = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // Spacing goes between items only: widths 50 and 60 with spacing 4 give 114.
        width += (width > 0 ? m_spacing : 0) + hint.width();
        height = std::max(height, hint.height());
    }
    const QMargins margins = contentsMargins();
    return QSize(width + margins.left() + margins.right(),
                 height + margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect &rect)
{
    // The base class stores the rectangle that geometry() reports.
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect &rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x(), y = area.y(), rowHeight = 0;
    // A row's items, to centre them on the row's height once it is known.
    QList<QPair<QLayoutItem *, QRect>> row;
    // Must run before rowHeight is reset, since it reads it by reference: in a row 30 high, a
    // control 20 high moves down by 5.
    const auto endRow = [&] {
        if (place)
            for (const auto &[item, at] : row)
                item->setGeometry(
                    QRect(at.x(), at.y() + (rowHeight - at.height()) / 2, at.width(), at.height()));
        row.clear();
    };
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint().boundedTo(item->maximumSize());
        // With width 100, spacing 4 and three controls 40 wide, x runs 0, 44, 88; 88 + 40 passes
        // 100, so the third starts a new row. The first test keeps a control wider than the area
        // from leaving an empty row before it.
        if (x > area.x() && x + size.width() > area.x() + area.width()) {
            endRow();
            x = area.x();
            y += rowHeight + m_spacing;
            rowHeight = 0;
        }
        row.append({item, QRect(QPoint(x, y), size)});
        x += size.width() + m_spacing;
        rowHeight = std::max(rowHeight, size.height());
    }
    endRow();
    // The last row has not been added to y yet, so its height is added here; the top margin is
    // already in y.
    return y + rowHeight - rect.y() + contentsMargins().bottom();
}

} // namespace ui
