#pragma once

namespace suppliers {

// Makes the supplier and representative browses reachable by name (the frame's
// menu and the lookups of other windows).
void registerProcedures();

} // namespace suppliers
