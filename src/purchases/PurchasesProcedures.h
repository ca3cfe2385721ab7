#pragma once

namespace purchases {

// Makes the NF-e import windows, the batch import process and the XML structure
// viewer reachable by name (the frame's menu and the buttons of other windows).
void registerProcedures();

} // namespace purchases
