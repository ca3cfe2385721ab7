#pragma once

namespace app {

// The procedures the frame's menu and the other windows start by name, as the program
// registers them at its start (once).
void registerProgramProcedures();

} // namespace app
