#pragma once

namespace epi {

// The protective-equipment windows other windows start by name.
void registerProcedures();

} // namespace epi
