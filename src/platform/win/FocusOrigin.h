#pragma once

namespace rt {
class Context;
}

namespace win {

class Window;

// Which window the keyboard focus was in before the one that holds it now, so that a
// window gaining the focus can tell a return from a window it called itself (same
// context) from a switch by the user.
class FocusOrigin
{
public:
    static void install(); // once is enough; later calls do nothing
    // The context of the window the focus came from when `window` gained it; null
    // when it came from no window of the program.
    static const rt::Context *cameFrom(const Window &window);
};

} // namespace win
