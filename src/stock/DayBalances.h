#pragma once

#include "platform/rt/Decimal.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace stock {

// The day positions of one product rebuilt from its movements: the rows come in date
// order and the balance runs on from the last position before them. A day keeps the
// cost and average cost its own position had before the rebuild (`keep`, given before
// the day's movements); a day without one takes the day before's, else the start's.
// A kept day without movements is an opening: its balance is taken as it was and the
// days after run on from it. Beside the kept averages, the average the postings' value
// rule gives is replayed; where a kept average is damaged (negative, or 0 on a stock
// above 0) the product's days take the replayed ones (`repaired()`).
class DayBalances
{
public:
    static constexpr int purchase = 1;
    static constexpr int exit = 2;
    static constexpr int delivery = 3;
    static constexpr int cancelledPurchase = 11; // the stock goes back down
    static constexpr int cancelledExit = 12;     // the stock comes back
    static constexpr int cancelledDelivery = 13;
    static constexpr int adjustmentEntry = 777;
    static constexpr int adjustmentExit = 888;
    static constexpr int keptPosition = 900; // the day's position before the rebuild

    struct Position
    {
        int32_t day = 0;
        rt::Decimal balance;
        rt::Decimal cost;
        rt::Decimal averageCost;
        rt::Decimal replayedAverage; // by the postings' value rule
    };

    // `before`: the product's last position before the first row, if any; `stored`: the
    // product's own cost and average, the start's when there is none. `packageSize`: above
    // 1 the balance runs in package notation; 1 (or a product gone from the catalogue,
    // none) sums plain decimals.
    DayBalances(std::optional<Position> before, Position stored,
                std::optional<rt::Decimal> packageSize);

    // The day's position as it was before the rebuild.
    void keep(int32_t day, const rt::Decimal &balance, const rt::Decimal &cost,
              const rt::Decimal &average);
    // A movement; `unitPrice` values it (quantity × price). false when the package
    // arithmetic cannot hold the result (nothing changes).
    bool add(int32_t day, int operation, const rt::Decimal &quantity,
             const rt::Decimal &unitPrice = {});

    // Whether `operation` moves stock at all, and in which direction.
    static bool entering(int operation);
    static bool leaving(int operation);

    // The product's rows are all in: checks the last day. True when that found damage,
    // so that every day takes its replayed average.
    bool finish();

    // The rebuilt days so far, in date order.
    const std::vector<Position> &days() const { return m_days; }
    // The balance after the last row (the start's when no row moved it).
    rt::Decimal balance() const;
    // True once a kept average was found damaged: the days' averages are the replayed ones.
    bool repaired() const { return m_repaired; }
    // The average the day's position gets (the replayed one once repaired).
    rt::Decimal average(const Position &day) const;
    // Whether the balance ran on from something: a position before the rows, or an
    // opening (a kept day without movements) as the first day.
    bool hasStart() const { return m_hadBefore || m_openingDay != 0; }
    // The product's average after the last row by the value rule.
    rt::Decimal replayedAverage() const { return m_replayed; }

private:
    Position &openDay(int32_t day);
    void checkDamage(const Position &day);

    Position m_start;
    std::optional<rt::Decimal> m_packageSize;
    std::vector<Position> m_days;
    rt::Decimal m_dayStartBalance; // the balance before the current day's movements
    bool m_dayMoved = false;
    rt::Decimal m_replayed;
    rt::Decimal m_replayedBeforeOpening;
    int32_t m_keptDay = 0;
    bool m_repaired = false;
    bool m_hadBefore = false;
    int32_t m_openingDay = 0;
};

} // namespace stock
