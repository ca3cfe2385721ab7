#pragma once

#include "shell/run/SelectionDeclaration.h"

#include <cstdint>

namespace inventory {

// A stock-room code entry ("@n03") with its "..." lookup and the room's name beside it.
shell::SelectionEntry roomEntry(const char *name, const char *prompt, const char *tip,
                                int32_t &global, const char *button, const char *nameControl);
// A date entry ("@d06").
shell::SelectionEntry dateEntry(const char *name, const char *prompt, int32_t &global);

// The "&Sim"/"&Não"/"&Ajuda" buttons, the rights and the files of the selections here.
shell::SelectionDeclaration roomSelection(const char *procedure, const char *title);

// The message when a stock room of first..last is being rebuilt; empty when none is.
QString roomsUnderRebuild(int64_t first, int64_t last);

} // namespace inventory
