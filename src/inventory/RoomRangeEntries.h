#pragma once

#include "shell/run/SelectionDeclaration.h"

#include <cstdint>

namespace inventory {

// The "&Sim"/"&Não"/"&Ajuda" buttons, the rights and the files of the selections here.
shell::SelectionDeclaration roomSelection(const char *procedure, const char *title);

// The message when a stock room of first..last is being rebuilt; empty when none is.
QString roomsUnderRebuild(int64_t first, int64_t last);

} // namespace inventory
