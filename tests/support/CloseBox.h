#pragma once

#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWidget>
#include <QWindow>

// Whether the title bar of the window holding `widget` shows a close box. An MDI child's
// title bar is drawn by the style from the child's flags, as the child itself asks it; a
// window of its own is framed by the window manager, which offers no close box only when
// the flags are customised without one (else the toolkit asks for every button).
inline bool drawsCloseBox(const QWidget *widget)
{
    const QMdiSubWindow *sub = nullptr;
    for (const QWidget *w = widget; w && !sub && !w->isWindow(); w = w->parentWidget())
        sub = qobject_cast<const QMdiSubWindow *>(w);
    if (sub) {
        QStyleOptionTitleBar option;
        option.initFrom(sub);
        option.subControls = QStyle::SC_All;
        option.titleBarFlags = sub->windowFlags();
        option.titleBarState = sub->windowState();
        option.rect = QRect(0, 0, sub->width(),
                            sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub));
        return sub->style()
            ->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, sub)
            .isValid();
    }
    // The native window's flags, as the platform reads them when it sets the hints.
    const QWidget *window = widget->window();
    const Qt::WindowFlags flags =
        window->windowHandle() ? window->windowHandle()->flags() : window->windowFlags();
    return !(flags & Qt::CustomizeWindowHint) || (flags & Qt::WindowCloseButtonHint);
}
