#include "TabStops.h"

#include <QWidget>

namespace win {

QWidget *nextTabStop(QWidget *from, QWidget *within)
{
    for (QWidget *w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain())
        if (within->isAncestorOf(w) && w->isVisibleTo(within) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus))
            return w;
    return nullptr;
}

} // namespace win
