#pragma once

namespace win {

class Window;

// Keys typed ahead of a window the program opens while the clerk types (a box a field's
// check shows, a lookup it calls): until that window has the keyboard (the window
// manager activates a box a moment later), the keys typed for the window that opened it
// go to it instead of being lost on the waiting window or landing in another one. Keys
// typed once the box is answered (while it closes, and until the window that opened it
// has acted on the answer) are held and handed on one a turn to where the keyboard is.
// A click anywhere, or the new window taking the keyboard, ends the forwarding.
class TypeAhead
{
public:
    // `window` starts waiting for a window it opened: when it had the keyboard, the keys
    // headed for it go to the window its context works in now.
    static void waitingBegins(Window &window);
    static void waitingEnds(Window &window);
    static void forget(Window &window); // it is going
};

} // namespace win
