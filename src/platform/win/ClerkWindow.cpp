/*
 * Climbs from a control, itself included, to the nearest top-level window or MDI child; null gives
 * null.
 */
#include "platform/win/ClerkWindow.h"

#include <QMdiSubWindow>
#include <QWidget>

namespace win {

QWidget *clerkWindowOf(QWidget *control)
{
    for (QWidget *w = control; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<QMdiSubWindow *>(w))
            return w;
    return nullptr;
}

} // namespace win
