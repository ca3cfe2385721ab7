#pragma once

#include "ui/MonitorArea.h"

#include <QRect>

class QWidget;

namespace ui {

// Moves a window that has just opened back onto the visible screen: a top-level
// window partly or wholly outside every work area goes onto the monitor that shows
// most of it (or the nearest one when none shows any of it); an MDI child that sticks
// out of the frame's client area is moved back inside it.
class MonitorPlacementClass
{
public:
    // Acts on a window; a maximised window is never moved.
    void placeWindow(QWidget *window) const;

    // The screens of this desktop.
    static MonitorLayout currentLayout();

    // Where a top-level window with outer rectangle `window` belongs on `monitors`.
    // `captionHeight`: a moved window whose top is less than this below the work
    // area's top is put at the top.
    static QRect placeOnMonitors(const QRect &window, const MonitorLayout &monitors,
                                 int captionHeight);

    // Where an MDI child with outer rectangle `child` goes inside a client area of
    // `client` size.
    static QPoint fitIntoClientArea(const QRect &child, const QSize &client);

    // Percentage (0..100) of `window`'s area inside `work`.
    static double visiblePercent(const QRect &window, const QRect &work);

private:
    static void placeTopLevel(QWidget &window);
};

} // namespace ui
