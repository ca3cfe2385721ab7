#pragma once

namespace listings {

// The stock room, group or supplier of the product in the PRODUTO buffer, read into its
// file's buffer by code; a code no record has leaves that buffer clear.
void readStockRoom();
void readProductGroup();
void readSupplier();

} // namespace listings
