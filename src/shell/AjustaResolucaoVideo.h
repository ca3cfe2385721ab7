#pragma once

#include <QCoro/QCoroTask>
#include <cstdint>

namespace shell {

// The display-resolution helper of the login window and the frame's close:
// kind 1: 1 when the display is exactly 640 x 480; kind 2: switches to 800 x 600 at the
// same depth (asking first when ask is 1), 0 when the user refused, else 1; kind 3:
// back to the mode kind 2 left, 1; other kinds 0.
QCoro::Task<uint8_t> AjustaResolucaoVideo(uint8_t kind, uint8_t ask);

} // namespace shell
