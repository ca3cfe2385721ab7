#include "DesktopPlacement.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace win {

namespace {

QMargins measuredFrame(const QWidget &window)
{
    const QRect client = window.geometry(), frame = window.frameGeometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                    frame.right() - client.right(), frame.bottom() - client.bottom());
}

} // namespace

bool DesktopPlacement::frameKnown(const QWidget &window)
{
    const QMargins known = measuredFrame(window);
    // Wider than this a frame is no frame: the window manager is still reparenting.
    constexpr int widest = 64;
    const auto plausible = [](int side) { return side >= 0 && side <= widest; };
    return known.top() > 0 && plausible(known.left()) && plausible(known.top()) &&
           plausible(known.right()) && plausible(known.bottom());
}

QMargins DesktopPlacement::frameMargins(const QWidget &window)
{
    if (!window.isWindow() || (window.windowFlags() & Qt::FramelessWindowHint))
        return {};
    if (frameKnown(window))
        return measuredFrame(window);
    // Guessed on the large side: a window put flush with an edge by a guess smaller than
    // the real frame overhangs that edge until it is placed again once framed, and a busy
    // program can show it so for a while. Window managers draw a grip along the bottom,
    // thicker than the sides.
    constexpr int border = 4, grip = 8;
    const int caption = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return QMargins(border, caption + border, border, grip);
}

QRect DesktopPlacement::keptInside(const QRect &client, const QMargins &frame, const QRect &area)
{
    const QRect outer = client.marginsAdded(frame);
    const auto within = [](int start, int length, int first, int room) {
        return std::max(first, std::min(start, first + room - length));
    };
    const QPoint at(within(outer.left(), outer.width(), area.left(), area.width()),
                    within(outer.top(), outer.height(), area.top(), area.height()));
    return QRect(at + QPoint(frame.left(), frame.top()), client.size());
}

QRect DesktopPlacement::workAreaAround(const QWidget *caller)
{
    if (!caller || caller->isWindow())
        return {};
    for (const QWidget *w = caller->parentWidget(); w; w = w->parentWidget())
        if (const auto *area = qobject_cast<const QMdiArea *>(w))
            return QRect(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
    return {};
}

void DesktopPlacement::placeForOpening(QWidget &window, const QWidget *caller)
{
    if (!window.isWindow() || (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QScreen *screen =
        caller && caller->screen() ? caller->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect client = window.geometry();
    if (!window.testAttribute(Qt::WA_Moved)) {
        // A maximised caller may not have its final size yet: it fills the screen's area.
        const bool whole = !caller || (caller->isWindow() && caller->isMaximized());
        const QRect around = whole ? screen->availableGeometry()
                                   : QRect(caller->mapToGlobal(QPoint(0, 0)), caller->size());
        client.moveCenter(around.center());
    }
    const QMargins frame = frameMargins(window);
    QRect area = screen->availableGeometry();
    // Over a window inside the frame it stays over the frame's work area, clear of the
    // menu and the toolbars, when it fits there.
    if (const QRect work = workAreaAround(caller).intersected(area);
        !work.isEmpty() && client.marginsAdded(frame).height() <= work.height() &&
        client.marginsAdded(frame).width() <= work.width())
        area = work;
    const QRect placed = keptInside(client, frame, area);
    // The client area, not the frame: the window manager frames it where it was put.
    if (placed != window.geometry() || !window.testAttribute(Qt::WA_Moved))
        window.setGeometry(placed);
}

void DesktopPlacement::keepFrameOnScreen(QWidget &window)
{
    const QScreen *screen = window.screen();
    if (!window.isWindow() || !screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameMargins(window);
    if (area.contains(window.geometry().marginsAdded(frame)))
        return;
    window.setGeometry(keptInside(window.geometry(), frame, area));
}

} // namespace win
