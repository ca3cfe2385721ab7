#pragma once

#include <QString>

class QWidget;

namespace win {

// The width a top-level window needs for the window manager to show `title` whole: the
// text in the bold title-bar font, the icon and the three buttons beside it; never wider
// than the available width of the window's screen.
int titleWidth(const QWidget &window, const QString &title);

} // namespace win
