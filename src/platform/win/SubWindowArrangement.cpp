#include "platform/win/SubWindowArrangement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QtMath>

namespace win {

namespace {

// The shown children that take part, maximised ones brought back to normal first.
QList<QMdiSubWindow *> arranged(QMdiArea &area, QMdiArea::WindowOrder order)
{
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *sub : area.subWindowList(order)) {
        if (sub->isHidden() || sub->isMinimized())
            continue;
        if (sub->isMaximized())
            sub->showNormal();
        windows << sub;
    }
    return windows;
}

// The cell, grown to the child's minimum size but never past the area, and moved back
// inside it where it would stick out.
QRect insideArea(const QMdiSubWindow &sub, QRect cell, const QRect &area)
{
    const QSize least = sub.minimumSize().expandedTo(sub.minimumSizeHint());
    cell.setSize(cell.size().expandedTo(least).boundedTo(area.size()));
    cell.moveLeft(qBound(area.left(), cell.left(), area.right() + 1 - cell.width()));
    cell.moveTop(qBound(area.top(), cell.top(), area.bottom() + 1 - cell.height()));
    return cell;
}

} // namespace

void tileSubWindows(QMdiArea &area)
{
    const QList<QMdiSubWindow *> windows = arranged(area, QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    const QRect domain = area.viewport()->rect();
    const auto count = windows.size();
    const int columns = qMax(qCeil(qSqrt(qreal(count))), 1);
    const int rows = int((count + columns - 1) / columns);
    const int width = domain.width() / columns;
    const int height = domain.height() / rows;
    for (int i = 0; i < count; ++i) {
        const int column = i % columns, row = i / columns;
        // The last row's last child takes what is left of the row.
        const int span = i == count - 1 ? columns - column : 1;
        const QRect cell(domain.left() + column * width, domain.top() + row * height, width * span,
                         height);
        windows[i]->setGeometry(insideArea(*windows[i], cell, domain));
    }
}

void cascadeSubWindows(QMdiArea &area)
{
    // The window on top stays on top, at the last step.
    const QList<QMdiSubWindow *> windows = arranged(area, QMdiArea::StackingOrder);
    if (windows.isEmpty())
        return;
    const QRect domain = area.viewport()->rect();
    const int step =
        qMax(area.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows[0]), 8);
    // Each child keeps its size; the steps start again at the corner when a child would
    // go past the area.
    int x = domain.left(), y = domain.top();
    for (QMdiSubWindow *sub : windows) {
        QRect place(QPoint(x, y), sub->size());
        if (!domain.contains(place)) {
            x = domain.left();
            y = domain.top();
            place.moveTopLeft({x, y});
        }
        sub->setGeometry(insideArea(*sub, place, domain));
        x += step;
        y += step;
    }
}

} // namespace win
