#pragma once

namespace listings {

// Makes the listings' selection windows, and the listings the menu starts without one,
// reachable by name.
void registerProcedures();

} // namespace listings
