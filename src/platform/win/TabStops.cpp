/*
 * Walks Qt's focus chain to find where Tab would stop.
 */
#include "TabStops.h"

#include <QWidget>

namespace win {

bool isTabStop(const QWidget *w, const QWidget *within)
{
    return within->isAncestorOf(w) && w->isVisibleTo(within) && w->isEnabled() &&
           (w->focusPolicy() & Qt::TabFocus);
}

QWidget *nextTabStop(QWidget *from, QWidget *within)
{
    // The chain is a ring, so coming back to the start ends the search.
    for (QWidget *w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain())
        if (isTabStop(w, within))
            return w;
    return nullptr;
}

} // namespace win
