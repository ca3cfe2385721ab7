#pragma once

class QWidget;

namespace win {

// A window the program opens takes the keyboard once it is on the screen. Under X the
// window manager activates a new window with the time of the key or click that opened
// it; when the keyboard has moved since (a box answered by that key handing it back to
// the window beneath), the window system ignores that older request and the new window
// comes up inactive, its keys going to the window beneath. Once shown and still without
// the keyboard, the window takes it, unless the keyboard went on to a window opened
// after it or is with another program. A window of the program beneath activated after a
// box (by the window manager once the window before it has gone) takes nothing from the
// box until the clerk has typed or clicked in it.
class KeyboardOnShow
{
public:
    static void watch(QWidget &window);
};

} // namespace win
