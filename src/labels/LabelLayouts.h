#pragma once

#include "labels/LabelLayout.h"

namespace labels {

// The label of each of the six label reports (1 manufacturers, 2 suppliers,
// 3 products, 4 the sender, 5 representatives, 6 products with bar code).
LabelLayout labelLayout(int report);

} // namespace labels
