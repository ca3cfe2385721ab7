#pragma once

#include <QtGlobal>
#include <vector>

namespace stock {

// The stock rooms that hold positions, in order: what the one-time conversions go through.
std::vector<quint32> roomsWithPositions();

} // namespace stock
