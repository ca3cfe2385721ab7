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
};

} // namespace ui
