#pragma once

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QWidget>
#include <QWindow>

// Whether the title bar of the window holding `widget` shows a close box. An MDI child's
// title bar is drawn by the style from the child's flags, as the child itself asks it; a
// window of its own is framed by the window manager, which offers no close box only when
// the flags are customised without one (else the toolkit asks for every button).
inline const QMdiSubWindow *childFrameOf(const QWidget *widget)
{
    const QMdiSubWindow *sub = nullptr;
    for (const QWidget *w = widget; w && !sub && !w->isWindow(); w = w->parentWidget())
        sub = qobject_cast<const QMdiSubWindow *>(w);
    return sub;
}

// Where an MDI child's title bar draws its close box (invalid: none).
inline QRect closeBoxOf(const QMdiSubWindow *sub)
{
    QStyleOptionTitleBar option;
    option.initFrom(sub);
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = sub->windowFlags();
    option.titleBarState = sub->windowState();
    option.rect = QRect(0, 0, sub->width(),
                        sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub));
    return sub->style()->subControlRect(QStyle::CC_TitleBar, &option,
                                        QStyle::SC_TitleBarCloseButton, sub);
}

inline bool drawsCloseBox(const QWidget *widget)
{
    if (const QMdiSubWindow *sub = childFrameOf(widget))
        return closeBoxOf(sub).isValid();
    // The native window's flags, as the platform reads them when it sets the hints.
    const QWidget *window = widget->window();
    const Qt::WindowFlags flags =
        window->windowHandle() ? window->windowHandle()->flags() : window->windowFlags();
    return !(flags & Qt::CustomizeWindowHint) || (flags & Qt::WindowCloseButtonHint);
}

// The close box of the window holding `widget` clicked: an MDI child's title bar button
// (the pointer moved over it first, as the title bar only presses what it shows hovered),
// or the window manager's close of a window of its own. False when there is none.
inline bool clickCloseBox(QWidget *widget)
{
    if (auto *sub = const_cast<QMdiSubWindow *>(childFrameOf(widget))) {
        const QRect box = closeBoxOf(sub);
        if (!box.isValid())
            return false;
        const QPoint at = box.center();
        QMouseEvent over(QEvent::MouseMove, at, sub->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(sub, &over);
        QTest::mouseClick(sub, Qt::LeftButton, Qt::NoModifier, at);
        return true;
    }
    QWidget *window = widget->window();
    if (!window->windowHandle())
        return false;
    QCloseEvent close; // what the window system hands the window for the window manager's close
    QCoreApplication::sendEvent(window->windowHandle(), &close);
    return true;
}
