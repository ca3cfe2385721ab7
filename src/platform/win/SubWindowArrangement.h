#pragma once

class QMdiArea;

namespace win {

// "Lado a Lado" and "Cascata" inside the frame's area only: the frame keeps its size,
// place and state (the toolkit's own tiling grows the top-level window until every
// child fits at its minimum size, and so un-maximises it). A child that cannot fit
// beside the others at its minimum size overlaps them inside the area.
void tileSubWindows(QMdiArea &area);
void cascadeSubWindows(QMdiArea &area);

} // namespace win
