#pragma once

class QWidget;

namespace win {

// A window of the program that has the keyboard and is about to go hands it to the
// window the clerk goes back to, before it is taken off the screen. Under X the window
// manager moves the keyboard only once the window is gone, and what the clerk types in
// between reaches no window of the program: the keyboard moves at once here, ahead of
// the window's unmapping in the window system's own order.
class KeyboardHandover
{
public:
    static void to(QWidget &window);
};

} // namespace win
