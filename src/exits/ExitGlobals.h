#pragma once

#include <atomic>
#include <cstdint>

namespace exits {

// GLO:PrevisaoOrcamento and GLO:ImprimeDuasVias: the company profile's exit-order
// options (preview first; two copies), copied from the last USUARIO record by the exit
// form and the exits browse and read by the exit order print. Shared by all windows.
inline std::atomic<uint8_t> previsaoOrcamento{0};
inline std::atomic<uint8_t> imprimeDuasVias{0};

// Copies the two options from the last USUARIO record (0 when there is none); the file
// is taken and released here.
void readExitOrderOptions();

} // namespace exits
