#pragma once

#include "stock/DayRule.h"
#include "stock/PurchasePrices.h"

#include "platform/rt/Decimal.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace stock {

// One product's day positions recomputed from its movements and openings: the rows
// come in date order (any order within a day), then `close` runs the days from the
// position before them through the day rule. A day without movements or an opening
// gives no position. The cost price runs with the days: an opening gives its own, and each
// day's purchases move it (DayPrices).
class DayBalances
{
public:
    static constexpr int purchase = 1;        // a typed purchase item
    static constexpr int invoicePurchase = 4; // an NF-e item
    static constexpr int exit = 2;
    static constexpr int delivery = 3;
    static constexpr int cancelledPurchase = 11; // the stock goes back down
    static constexpr int cancelledExit = 12;     // the stock comes back
    static constexpr int cancelledDelivery = 13;
    static constexpr int adjustmentEntry = 777;
    static constexpr int adjustmentExit = 888;
    static constexpr int keptPosition = 900; // the day had a position: its cost price
    static constexpr int opening = 950;

    struct Position
    {
        int32_t day = 0;
        rt::Decimal balance;
        rt::Decimal cost;
        rt::Decimal average;
        DaySums sums;
    };

    // `packageSize`: above 1 the balance runs in package notation; 1 (or a product gone
    // from the catalogue, none) sums plain decimals.
    explicit DayBalances(std::optional<rt::Decimal> packageSize);

    // A movement valued at `unitPrice`; false when the package arithmetic cannot hold
    // the day's sum (nothing changes).
    bool add(int32_t day, int operation, const rt::Decimal &quantity,
             const rt::Decimal &unitPrice = {});
    // The day's opening: its balance and average before the day's movements.
    void open(int32_t day, const rt::Decimal &quantity, const rt::Decimal &cost,
              const rt::Decimal &average);
    // The day had a position before the rebuild, holding `cost`.
    void keepCost(int32_t day, const rt::Decimal &cost);
    // The cost price of the earliest position kept before the rebuild: with nothing before
    // it, the figure the product had before its first posting.
    std::optional<rt::Decimal> firstKeptCost() const;

    // Runs every day from `start` (the position before the rows) at `startCost`; false
    // when the package arithmetic cannot hold a day's balance.
    bool close(const DayStart &start, const rt::Decimal &startCost);

    // Whether a row opened a day: what came before it no longer counts.
    bool hasOpening() const;
    // Whether a delivery or its cancellation moved a day.
    bool hasDeliveries() const { return m_deliveries; }
    // Openings of a stock without an average of their own (0, with a cost price) take
    // their cost price; the days of those changed, for the caller to store.
    std::vector<int32_t> valueOpeningsAtCost();
    // The days from `day` on, not yet closed.
    DayBalances since(int32_t day) const;
    // The movements of `day` summed (none when it had no row).
    DaySums sumsOf(int32_t day) const;
    // Whether an opening comes on or before `day`.
    bool openedBy(int32_t day) const;
    const rt::Decimal &packageSize() const { return m_size; }
    // The positions `close` gave, in date order.
    const std::vector<Position> &days() const { return m_positions; }
    // The balance after the last day (the start's when no day moved).
    rt::Decimal balance() const { return m_end; }

    // Whether `operation` moves stock at all, and in which direction.
    static bool entering(int operation);
    static bool leaving(int operation);

private:
    struct Day
    {
        int32_t day = 0;
        DaySums sums;
        bool moved = false;
        std::optional<DayStart> opening;
        std::optional<rt::Decimal> openingCost;
        std::optional<rt::Decimal> ownCost;
        DayPrices prices;
    };
    Day &dayOf(int32_t day);

    rt::Decimal m_size;
    std::vector<Day> m_days;
    std::vector<Position> m_positions;
    rt::Decimal m_end;
    bool m_deliveries = false;
};

} // namespace stock
