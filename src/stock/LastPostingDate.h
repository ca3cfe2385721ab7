#pragma once

#include <cstdint>

namespace stock {

// The last posting date: the greatest LASTLANC date before 31/12/2070, 0 when there
// is none. Used by the cancellation-date windows and the adjustment form.
int32_t UltimaDataLancamento();

} // namespace stock
