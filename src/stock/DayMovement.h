#pragma once

#include "platform/rt/Decimal.h"

#include <QString>
#include <cstdint>

namespace stock {

// One movement as the day's stock position sees it.
struct DayMovement
{
    enum Direction
    {
        Entry,
        Exit,
        NoValue, // an adjustment of another type: neither stock nor value moves
    };

    quint32 stockRoom = 0;
    QString product;
    int32_t day = 0;
    rt::Decimal quantity;  // in package notation; negative takes a movement back
    rt::Decimal unitPrice; // what the movement is valued at (none at the average)
    Direction direction = Entry;
    // Goes at the day's average, which it never changes (deliveries).
    bool atAverage = false;
};

} // namespace stock
