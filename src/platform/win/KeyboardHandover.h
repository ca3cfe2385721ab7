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
    // From now on, keys the window system sent to a window of the program that is gone
    // by the time they are read (typed before the keyboard was handed over, or while the
    // window manager still gave it to a box already closed) go to the window the keyboard
    // went to, instead of being dropped.
    static void keepKeysOfGoneWindows();
};

} // namespace win
