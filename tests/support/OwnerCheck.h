#pragma once

// Fails the running test on any window of its own (not an MDI child) shown without an
// owner the window manager knows: the program gives every window and box one, the frame
// aside, so that a click on the frame never hides it behind the frame. A window counts
// as needing one when the program named one for it, or when a frame is shown.
// Installed for every test by the tests' main.
namespace owner_check {
void install();
}
