#pragma once

#include <QSize>

class QScrollArea;
class QWidget;

namespace ui {

// A window whose controls need more room than it opens in (a small screen, the frame's
// area at 800×600) keeps them within reach: its controls go into a scroll area, so the
// window takes the room's size and every button can be scrolled to with the mouse.
// A window that fits, or one without a layout, is left as it is.
class ContentScroll
{
public:
    // True when the window's controls now scroll (also when they did already).
    static bool fit(QWidget *window, const QSize &room);
    // The scroll area a window's controls were put in, or nullptr.
    static QScrollArea *of(const QWidget *window);
};

} // namespace ui
