#pragma once

#include <cstdint>

namespace shell {

// The process-wide globals every window reads, kept in one place; the frame and the
// start-up set them.
struct ShellGlobals
{
    static inline int32_t loginHandle = 0; // GLO:LoginHandle, the login library's handle
    static inline uint8_t enterTab = 0;    // GLO:EnterTab, copy of the profile's option
};

} // namespace shell
