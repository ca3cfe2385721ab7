#pragma once

#include "platform/rt/Decimal.h"

#include <optional>

namespace data {
struct PosestokRecord;
}

namespace stock {

// What a day starts from: the position before it, or the day's opening (quantity and
// average cost) when it has one: what came before an opening no longer counts.
struct DayStart
{
    rt::Decimal balance;
    rt::Decimal average;
};

// A day's movements, summed: the day's result does not depend on their order.
// Quantities in package notation; values exact (quantity × unit price).
struct DaySums
{
    enum Kind
    {
        In,        // purchase items, exit-item cancellations, adjustment entries
        Out,       // exit items, purchase-item cancellations, adjustment exits
        AtAverage, // deliveries (their cancellations with the quantity negative)
    };

    rt::Decimal entered, left, atAverage, enteredValue, leftValue;

    // `quantity` of a package of `packageSize`, valued at `unitPrice` (deliveries carry no
    // price of their own). False when the package arithmetic cannot hold the sum: then
    // nothing changed.
    bool add(Kind kind, const rt::Decimal &quantity, const rt::Decimal &unitPrice,
             const rt::Decimal &packageSize);
    bool empty() const;

    // The sums a position keeps, and back. storeInto is false, and stores nothing, when a
    // sum does not fit its field.
    static DaySums of(const data::PosestokRecord &position);
    bool storeInto(data::PosestokRecord &position) const;

    friend bool operator==(const DaySums &, const DaySums &) = default;
};

struct DayEnd
{
    rt::Decimal balance;
    rt::Decimal average;

    friend bool operator==(const DayEnd &, const DayEnd &) = default;
};

// The one rule for a day: the priced balance = start + entered − left in the product's
// package arithmetic, and the average = (start balance × start average + entry values −
// exit values) ÷ that priced balance, to two places; a priced balance of 0 or less, or a
// negative value, keeps the start's average (a negative one counts as 0). Deliveries then
// leave at that average, which they never change: balance = priced − atAverage (nullopt
// when the package arithmetic cannot hold it). The order of the day's movements is moot.
std::optional<DayEnd> closeDay(const DayStart &start, const DaySums &sums,
                               const rt::Decimal &packageSize);

// What a day started from, given its balance at the end: its movements taken back
// (nullopt when the package arithmetic cannot hold it).
std::optional<rt::Decimal> balanceBeforeDay(const rt::Decimal &end, const DaySums &sums,
                                            const rt::Decimal &packageSize);

// The average a day started from, given its end and its movements: the end's priced value
// taken back (nullopt where the day cannot tell: nothing before it, a value of 0 or less).
// Within a cent of the start's, the end's average being rounded.
std::optional<rt::Decimal> averageBeforeDay(const DayEnd &end, const DaySums &sums,
                                            const rt::Decimal &packageSize);

} // namespace stock
