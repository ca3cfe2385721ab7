#pragma once

#include <QVariant>
#include <QWidget>

namespace win {

// Enter as Tab on a list: as a rule it presses the window's default button; a list
// marked here moves the focus on to the next control instead (the movement browses).
inline void setEnterMovesOn(QWidget *list)
{
    list->setProperty("trevEnterMovesOn", true);
}

inline bool enterMovesOn(const QWidget *list)
{
    return list && list->property("trevEnterMovesOn").toBool();
}

} // namespace win
