#pragma once

#include "platform/win/browse/BrowseDeclaration.h"

namespace rooms {

// The two lists of the stock-room browse. The product list follows the value its
// first tab's `rangeValue` gives (set by the window: the stock room it was filled for).
win::BrowseDeclaration roomList();
win::BrowseDeclaration productList();

} // namespace rooms
