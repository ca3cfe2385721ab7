#pragma once

#include "platform/rt/Decimal.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace stock {

// The day positions of one product rebuilt from its movements: the rows come in date
// order, the balance runs on from the last position before them, and every rebuilt day
// keeps that position's cost and average cost. Purchases (1) and adjustment entries
// (777) add, exits (2) and adjustment exits (888) subtract; another operation moves
// nothing and makes no day of its own.
class DayBalances
{
public:
    static constexpr int purchase = 1;
    static constexpr int exit = 2;
    static constexpr int adjustmentEntry = 777;
    static constexpr int adjustmentExit = 888;

    struct Position
    {
        int32_t day = 0;
        rt::Decimal balance;
        rt::Decimal cost;
        rt::Decimal averageCost;
    };

    // `before`: the product's last position before the first row, if any. `packageSize`:
    // the product's package size, the balance kept in package notation; none for a
    // product no longer in the catalogue, whose quantities are plainly summed.
    DayBalances(std::optional<Position> before, std::optional<rt::Decimal> packageSize);

    // false when the package arithmetic cannot hold the result (nothing changes).
    bool add(int32_t day, int operation, const rt::Decimal &quantity);

    // The rebuilt days so far, in date order.
    const std::vector<Position> &days() const { return m_days; }
    // The balance after the last row (the start's when no row moved it).
    rt::Decimal balance() const;

private:
    Position m_start;
    std::optional<rt::Decimal> m_packageSize;
    std::vector<Position> m_days;
};

} // namespace stock
