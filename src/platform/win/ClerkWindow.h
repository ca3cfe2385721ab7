#pragma once

class QWidget;

namespace win {

// The window a control belongs to as the clerk sees it: its top-level window, or the
// child of the frame it is in (a window of its own to the clerk).
QWidget *clerkWindowOf(QWidget *control);

} // namespace win
