#pragma once

namespace shell {

// Makes the working stock room window, the quick-access windows and the help
// reminder known by name (the frame's menu, its toolbar and event 1357 start them).
void registerQuickProcedures();

} // namespace shell
