#pragma once

namespace exits {

// Makes the exit forms reachable by name: the exits browse and the other windows.
void registerProcedures();

} // namespace exits
