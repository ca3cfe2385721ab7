/*
 * Reads and changes a window's position and state through the widget that carries them: the
 * QMdiSubWindow when that is the direct parent, otherwise the window itself. Callers pass the
 * content widget in both cases. It must not be null, except for target() and isMdiChild().
 */
#include "ui/WindowGeometry.h"

#include <QMdiSubWindow>

namespace ui {

QWidget *WindowGeometry::target(QWidget *window)
{
    if (!window)
        return nullptr;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        return sub;
    return window;
}

bool WindowGeometry::isMdiChild(QWidget *window)
{
    return qobject_cast<QMdiSubWindow *>(target(window)) != nullptr;
}

bool WindowGeometry::isResizable(QWidget *window)
{
    const QWidget *w = target(window);
    // An MDI child's size limits come from the content widget, although its position and state
    // come from the frame.
    const QWidget *sizer = isMdiChild(window) ? window : w;
    return sizer->minimumSize() != sizer->maximumSize();
}

bool WindowGeometry::isMaximized(QWidget *window)
{
    return target(window)->windowState() & Qt::WindowMaximized;
}

bool WindowGeometry::isMinimized(QWidget *window)
{
    return target(window)->windowState() & Qt::WindowMinimized;
}

void WindowGeometry::setMaximized(QWidget *window, bool on)
{
    QWidget *w = target(window);
    // Only the maximised bit changes; a minimised window keeps its other bit.
    w->setWindowState(on ? (w->windowState() | Qt::WindowMaximized)
                         : (w->windowState() & ~Qt::WindowMaximized));
}

void WindowGeometry::setMinimized(QWidget *window, bool on)
{
    QWidget *w = target(window);
    w->setWindowState(on ? (w->windowState() | Qt::WindowMinimized)
                         : (w->windowState() & ~Qt::WindowMinimized));
}

QPoint WindowGeometry::position(QWidget *window)
{
    const QWidget *w = target(window);
    return w->isWindow() ? w->geometry().topLeft() : w->pos();
}

void WindowGeometry::moveTo(QWidget *window, const QPoint &position)
{
    QWidget *w = target(window);
    // Mirrors position(): setGeometry() places the client area, while move() would place the frame
    // and shift a restored window by its border.
    if (w->isWindow())
        w->setGeometry(QRect(position, w->size()));
    else
        w->move(position);
}

} // namespace ui
