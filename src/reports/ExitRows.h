#pragma once

#include "reports/ExitGrouping.h"
#include "reports/KeyRows.h"

#include "shell/ProgramGlobals.h"

#include <memory>

namespace reports {

// The exits an exit report takes, in its run-time index from the ranges' first values
// (order number 0 included): in the ranges, not cancelled, and with an item not
// cancelled or no item at all.
std::unique_ptr<KeyRows> exitRows(ExitGrouping grouping, const shell::SelectionCopy &ranges);

} // namespace reports
