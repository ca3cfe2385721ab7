#pragma once

#include <QWidget>

namespace ui {

// What the window helpers read and set on a window: an MDI child is moved and
// sized through its sub-window frame, any other window directly.
class WindowGeometry
{
public:
    // The widget that carries the window's position, size and state.
    static QWidget *target(QWidget *window);
    static bool isMdiChild(QWidget *window);
    // A window whose size the user may change (its minimum and maximum sizes differ).
    static bool isResizable(QWidget *window);
    static bool isMaximized(QWidget *window);
    static bool isMinimized(QWidget *window);
    static void setMaximized(QWidget *window, bool on);
    static void setMinimized(QWidget *window, bool on);
    // Where the window's content sits: an MDI child's sub-window position, else the
    // client area on the desktop. Unlike a top-level window's frame position, it is known
    // before the window manager has framed the window, so what is stored comes back as is.
    static QPoint position(QWidget *window);
    static void moveTo(QWidget *window, const QPoint &position);
};

} // namespace ui
