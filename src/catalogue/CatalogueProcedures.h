#pragma once

namespace catalogue {

// Makes the group and manufacturer browses reachable by name: the frame's menu and
// the lookups of the other windows.
void registerProcedures();

} // namespace catalogue
