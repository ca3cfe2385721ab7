#pragma once

#include <memory>
#include <optional>

namespace shell {

// The display's modes, as the resolution helper sees them. The program's own layer
// lists the current mode only and never switches: a desktop of today is not run at
// 640 x 480, and changing the whole display is not a program's business here. Tests
// put a fake display in its place.
class DisplayModes
{
public:
    struct Mode
    {
        int width = 0;
        int height = 0;
        int depth = 0; // bits per pixel
        bool operator==(const Mode &) const = default;
    };

    virtual ~DisplayModes() = default;
    virtual Mode current() const = 0;
    virtual std::optional<Mode> mode(int number) const = 0; // nullopt past the last
    // 0 when the switch would work, 1 when it needs a restart, other values refused.
    virtual int test(const Mode &mode) const = 0;
    virtual bool apply(const Mode &mode) = 0; // stored as the display's setting

    static DisplayModes &instance();
    static void setInstance(std::unique_ptr<DisplayModes> display); // nullptr: the screen's
};

} // namespace shell
