#pragma once

#include <QSize>

class QWidget;

namespace ui {

// Grows a window that cuts its own contents: up to what its layout asks, the full
// width of its lists' columns, and a title bar that shows the whole title; never
// beyond the room it opens in (the frame's area, or the screen). A window of fixed
// size, or one larger already, keeps its size.
class ContentFit
{
public:
    // True when the window was grown.
    static bool grow(QWidget *window);

    // The inner size the window's contents want (pure of the room: tested on its own).
    static QSize wanted(QWidget *window);
};

} // namespace ui
