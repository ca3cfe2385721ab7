#pragma once

namespace exits {

// Makes the exits browse (the frame's menu) and the exit forms reachable by name.
void registerProcedures();

} // namespace exits
