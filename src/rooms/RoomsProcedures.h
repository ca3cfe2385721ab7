#pragma once

namespace rooms {

// Makes the stock-room browse reachable by name from the menu and the other windows.
void registerProcedures();

} // namespace rooms
