#pragma once

#include "platform/rt/Decimal.h"

#include <QString>
#include <cstdint>
#include <optional>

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

    // What the movement does to the cost price: a typed purchase item raises it to its
    // price when higher, an NF-e item sets it (the day's highest); every other keeps it.
    enum CostEffect
    {
        KeepsCost,
        RaisesCost,
        SetsCost,
    };
    CostEffect costEffect = KeepsCost;
    rt::Decimal costPrice; // two places (costPriceOf), for the two that change it
    // The product's cost price as stored before the posting, where the caller holds it
    // (else read from the product's record).
    std::optional<rt::Decimal> costBefore;
};

} // namespace stock
