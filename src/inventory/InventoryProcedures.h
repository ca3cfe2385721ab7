#pragma once

namespace inventory {

void registerProcedures();

} // namespace inventory
