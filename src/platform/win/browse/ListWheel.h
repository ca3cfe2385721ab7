#pragma once

#include <QWheelEvent>

namespace win {

// A list's page holds only the rows it shows, so the wheel moves the highlight as the
// arrow keys do (reading on at the page's edge): the key for one turn of the wheel,
// 0 for a sideways one.
inline int wheelKey(const QWheelEvent *event)
{
    const int turn = event->angleDelta().y();
    return turn > 0 ? Qt::Key_Up : turn < 0 ? Qt::Key_Down : 0;
}

} // namespace win
