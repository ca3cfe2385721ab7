#pragma once

namespace parties {

// Makes the department lookup reachable by name from the other windows.
void registerProcedures();

} // namespace parties
