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
        NoValue, // an adjustment of another type: the value stays as it was
    };

    quint32 stockRoom = 0;
    QString product;
    int32_t day = 0;
    rt::Decimal quantity; // in package notation: gives the stock before the movement
    rt::Decimal value;    // quantity × unit price, exact
    Direction direction = Entry;
    bool setsProductAverage = true; // PRO:PRECOCUSTOMEDIO takes the new average
};

} // namespace stock
