#pragma once

namespace adjustments {

// Makes the adjustment browse reachable by name (the frame's "&4-Acerto de Balanço").
void registerProcedures();

} // namespace adjustments
