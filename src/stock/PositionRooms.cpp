/*
 * Lists the rooms by jumping from one to the next: it reads the first position at or after a room
 * number, notes its room and goes on from the number after it.
 */
#include "stock/PositionRooms.h"

#include "data/files/POSESTOK.h"

#include <limits>

namespace stock {

std::vector<quint32> roomsWithPositions()
{
    using data::POSESTOK;
    std::vector<quint32> rooms;
    auto &pose = POSESTOK.rec();
    // Wider than the room field on purpose: after room 65535 it reaches 65536 and the loop ends,
    // where 16 bits would wrap to 0.
    for (quint32 next = 0; next <= std::numeric_limits<quint16>::max();) {
        pose.clear();
        pose.CODIGOFILIAL = static_cast<quint16>(next);
        POSESTOK.set(pose.CHAVEPRODUTO);
        if (!POSESTOK.next())
            break;
        rooms.push_back(pose.CODIGOFILIAL);
        next = quint32(pose.CODIGOFILIAL) + 1;
    }
    return rooms;
}

} // namespace stock
