#pragma once

#include "grids/GridPass.h"

namespace grids {

// The fitting passes (measuring only: one, or up to three with a shrink option, the
// first with width shrink over an unlimited width) and the printing pass. True when
// the run ends without printing.
QCoro::Task<bool> runGridPasses(GridPass &pass, GridPainter &painter);

} // namespace grids
