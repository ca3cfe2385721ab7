#pragma once

#include <QList>
#include <QRect>

namespace ui {

// One monitor as the placement sees it: its whole rectangle and its work area
// (without task bars), in desktop pixels.
struct MonitorArea
{
    QRect monitor;
    QRect work;
};

using MonitorLayout = QList<MonitorArea>;

} // namespace ui
