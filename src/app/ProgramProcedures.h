#pragma once

namespace app {

// Every procedure the frame's menu and the other windows start by name, as the program
// registers them at start (the tests that walk the program's menu register the same).
void registerProgramProcedures();

} // namespace app
