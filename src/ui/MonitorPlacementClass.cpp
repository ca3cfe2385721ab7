#include "ui/MonitorPlacementClass.h"

#include "platform/win/PlacementAfterFraming.h"
#include "ui/ContentScroll.h"
#include "ui/WindowGeometry.h"

#include "platform/win/DesktopPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <limits>

namespace ui {

namespace {

// Squared distance between two rectangles (0 when they touch or overlap).
qint64 distanceSquared(const QRect &a, const QRect &b)
{
    const qint64 dx = std::max<qint64>(
        {0, qint64(b.left()) - (a.left() + a.width()), qint64(a.left()) - (b.left() + b.width())});
    const qint64 dy = std::max<qint64>(
        {0, qint64(b.top()) - (a.top() + a.height()), qint64(a.top()) - (b.top() + b.height())});
    return dx * dx + dy * dy;
}

// The size a window shows at: its own, grown to what its layout needs.
QSize shownSize(QWidget &window)
{
    if (QLayout *layout = window.layout())
        layout->activate();
    QSize size = window.size().expandedTo(window.minimumSize());
    if (window.layout() && window.layout()->sizeConstraint() == QLayout::SetDefaultConstraint)
        size = size.expandedTo(window.minimumSizeHint());
    return size;
}

} // namespace

double MonitorPlacementClass::visiblePercent(const QRect &window, const QRect &work)
{
    const qint64 area = qint64(window.width()) * window.height();
    if (area <= 0)
        return 0;
    const QRect inside = window.intersected(work);
    if (inside.isEmpty())
        return 0;
    return 100.0 * qint64(inside.width()) * inside.height() / area;
}

QRect MonitorPlacementClass::placeOnMonitors(const QRect &window, const MonitorLayout &monitors,
                                             int captionHeight)
{
    if (monitors.isEmpty() || window.isEmpty())
        return window;

    double total = 0;
    int best = -1;
    double bestPercent = 0;
    for (int i = 0; i < monitors.size(); ++i) {
        const double percent = visiblePercent(window, monitors[i].work);
        total += percent;
        if (percent > bestPercent) {
            bestPercent = percent;
            best = i;
        }
    }
    // Wholly visible, on one monitor or spread over several.
    if (total >= 100.0 - 1e-9)
        return window;

    int x = window.x(), y = window.y();
    QRect work;
    if (best >= 0) {
        work = monitors[best].work;
        const int right = work.left() + work.width();
        const int bottom = work.top() + work.height();
        if (x + window.width() > right)
            x = right - window.width();
        if (x < work.left())
            x = work.left();
        if (y + window.height() > bottom)
            y = bottom - window.height();
        if (y - captionHeight < work.top())
            y = work.top();
    } else {
        // On no monitor at all: the top-left corner of the nearest one.
        int nearest = 0;
        qint64 nearestDistance = std::numeric_limits<qint64>::max();
        for (int i = 0; i < monitors.size(); ++i) {
            const qint64 d = distanceSquared(window, monitors[i].monitor);
            if (d < nearestDistance) {
                nearestDistance = d;
                nearest = i;
            }
        }
        work = monitors[nearest].work;
        x = work.left();
        y = work.top();
    }

    // Too large for the work area: take the work area itself on that side.
    int width = window.width(), height = window.height();
    if (width > work.width()) {
        width = work.width();
        x = work.left();
    }
    if (height > work.height()) {
        height = work.height();
        y = work.top();
    }
    return QRect(x, y, width, height);
}

QPoint MonitorPlacementClass::fitIntoClientArea(const QRect &child, const QSize &client)
{
    int x = child.x(), y = child.y();
    if (x + child.width() > client.width())
        x = child.width() < client.width() ? client.width() - child.width() : 0;
    if (y + child.height() > client.height())
        y = child.height() < client.height() ? client.height() - child.height() : 0;
    return QPoint(std::max(x, 0), std::max(y, 0));
}

MonitorLayout MonitorPlacementClass::currentLayout()
{
    MonitorLayout layout;
    for (QScreen *screen : QGuiApplication::screens())
        layout.append({screen->geometry(), screen->availableGeometry()});
    return layout;
}

void MonitorPlacementClass::placeWindow(QWidget *window) const
{
    if (!window || WindowGeometry::isMaximized(window))
        return;
    QWidget *target = WindowGeometry::target(window);

    if (auto *sub = qobject_cast<QMdiSubWindow *>(target)) {
        QMdiArea *area = sub->mdiArea();
        if (!area)
            return;
        const QSize client = area->viewport()->size();
        // Controls that need more than the frame's area scroll inside it.
        ContentScroll::fit(window, client - (sub->size() - window->size()));
        // Larger than the frame's area: as large as the area, so no part is out of reach.
        const QSize fitting = sub->size().boundedTo(client);
        if (fitting != sub->size())
            sub->resize(fitting.expandedTo(sub->minimumSize()));
        sub->move(fitIntoClientArea(sub->geometry(), client));
        return;
    }

    placeTopLevel(*target);
    // Again once the window manager has framed it, with the frame it really has.
    QPointer<QWidget> placed(target);
    win::PlacementAfterFraming::watch(target, [placed] {
        if (placed && !WindowGeometry::isMaximized(placed))
            placeTopLevel(*placed);
    });
}

void MonitorPlacementClass::placeTopLevel(QWidget &target)
{
    // The outer rectangle, title bar included, must be on the screen, at the size the
    // window will have: a stored size below what its layout needs grows to that need
    // once the layout runs, after this check.
    const QMargins frame = win::DesktopPlacement::frameMargins(target);
    if (const QScreen *screen =
            target.screen() ? target.screen() : QGuiApplication::primaryScreen())
        ContentScroll::fit(&target, screen->availableGeometry().marginsRemoved(frame).size());
    // From the client area: once the window is framed, its position is the frame's.
    const QRect outer = QRect(target.geometry().topLeft(), shownSize(target)).marginsAdded(frame);
    const QRect placed = placeOnMonitors(outer, currentLayout(), frame.top());
    if (placed == outer)
        return;
    // The client area is set, so the window manager frames it where it was placed.
    target.setGeometry(placed.marginsRemoved(frame));
}

} // namespace ui
