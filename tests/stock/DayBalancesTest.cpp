/*
 * Feeds tables of stock movements to stock::DayBalances and compares the days it rebuilds with
 * worked results. Each run is built for one package size, takes its rows through add, open and
 * keepCost, gets the starting figures in close, and is read through days() after that. The first
 * tables look at balances alone, the last one at balance, average and cost price together. Days
 * are compared as short strings, so a failure shows the whole sequence at once.
 */
#include "stock/DayBalances.h"

#include <gtest/gtest.h>

#include <QStringList>

using rt::Decimal;
using stock::DayBalances;

namespace {

Decimal dayBalanceDecimal(const char *text)
{
    return Decimal::parse(std::string_view(text)).value();
}

// In the tables operation 1 is an entry and 2 an exit; 777 adds, 888 takes away and 0 leaves no
// trace. Quantities are in package notation: with size 12, 29.06 is 29 packages and 6 loose units.
struct DayBalanceRow
{
    int32_t day;
    int operation;
    const char *quantity;
};

struct DayBalanceCase
{
    const char *what;
    std::optional<long long> size; // none: a product gone from the catalogue
    const char *start;             // nullptr: no earlier position
    std::vector<DayBalanceRow> rows;
    QStringList days; // "day:balance" of each rebuilt day
};

QStringList dayBalanceDays(const DayBalances &run)
{
    QStringList days;
    for (const DayBalances::Position &p : run.days())
        days << QStringLiteral("%1:%2").arg(p.day).arg(p.balance.toString(2));
    return days;
}

} // namespace

TEST(DayBalancesTest, EachDayRunsOnFromTheDayBefore)
{
    const DayBalanceCase cases[] = {
        {"loose units carry into a package",
         12,
         nullptr,
         {{10, 1, "29.06"}, {10, 1, "0.06"}},
         {"10:30.00"}},
        {"an exit opens a package", 12, "30", {{11, 2, "0.06"}}, {"11:29.06"}},
        {"a product gone from the catalogue sums plainly",
         std::nullopt,
         nullptr,
         {{10, 1, "29.06"}, {10, 1, "0.06"}},
         {"10:29.12"}},
        {"days follow each other",
         1,
         "5",
         {{3, 1, "10"}, {3, 2, "4"}, {7, 2, "1"}, {9, 1, "2"}},
         {"3:11.00", "7:10.00", "9:12.00"}},
        {"adjustments count, another operation makes no day",
         1,
         "5",
         {{3, 0, "100"}, {4, 777, "3"}, {6, 888, "1"}, {6, 0, "50"}},
         {"4:8.00", "6:7.00"}},
        {"a stock may go below zero", 1, nullptr, {{2, 2, "3"}}, {"2:-3.00"}},
    };
    for (const DayBalanceCase &c : cases) {
        // A missing size stays an empty optional instead of becoming 0 or 1, and the sums are then
        // plain decimals: 29.06 + 0.06 gives 29.12, while size 12 gives 354 + 6 = 360 units, or
        // 30.00.
        std::optional<Decimal> size;
        if (c.size)
            size = Decimal(*c.size);
        DayBalances run(size);
        for (const DayBalanceRow &row : c.rows)
            ASSERT_TRUE(run.add(row.day, row.operation, dayBalanceDecimal(row.quantity))) << c.what;
        // No earlier position means a start of 0, so an exit of 3 ends its day at -3.00.
        const Decimal start = c.start ? dayBalanceDecimal(c.start) : Decimal();
        ASSERT_TRUE(run.close(stock::DayStart{start, {}}, {})) << c.what;
        EXPECT_EQ(dayBalanceDays(run), c.days) << c.what;
    }
}

TEST(DayBalancesTest, ARowThePackageCannotHoldChangesNothing)
{
    // 7500 + 7500 = 15000 loose units are too few for a package of 20000 and too many for four
    // decimal places, so the second add is refused.
    DayBalances run(Decimal(20000));
    ASSERT_TRUE(run.add(1, DayBalances::purchase, dayBalanceDecimal("0.75")));
    EXPECT_FALSE(run.add(1, DayBalances::purchase, dayBalanceDecimal("0.75")));
    // The refused row must neither disturb the 0.75 already summed for the day nor make the close
    // fail.
    ASSERT_TRUE(run.close({}, {}));
    EXPECT_EQ(dayBalanceDays(run), QStringList{"1:0.75"});
}

namespace {

// A row: a movement, an opening ("open": quantity at price as cost, average) or a day's
// own position ("kept": its cost price).
struct RecomputedRow
{
    int32_t day;
    // Also chooses the call: open and kept rows go to their own methods, the others to add.
    int operation;
    const char *quantity;
    const char *price = "0";
    const char *average = "0";
};

struct RecomputedCase
{
    const char *what;
    const char *startBalance, *startAverage, *startCost;
    std::vector<RecomputedRow> rows;
    QStringList days; // "day:balance:average:cost"
};

QStringList recomputedDays(const DayBalances &run)
{
    QStringList days;
    for (const DayBalances::Position &p : run.days())
        days << QStringLiteral("%1:%2:%3:%4")
                    .arg(p.day)
                    .arg(p.balance.toString(2), p.average.toString(2), p.cost.toString(2));
    return days;
}

} // namespace

// Every day is recomputed from the day before by the day rule, whatever it held before; its
// cost price too, from the day's purchases.
TEST(DayBalancesTest, EachDayIsRecomputedFromTheOneBeforeByTheDayRule)
{
    constexpr int open = DayBalances::opening;
    constexpr int kept = DayBalances::keptPosition;
    constexpr int nfe = DayBalances::invoicePurchase;
    // Two rules meet in the cost price. Typed purchases (operation 1) raise it but do not lower
    // it: 7.16 stays on day 8 although that day's purchases cost 2.9717. Invoices set it to their
    // highest even if that is lower: 9.00 becomes 3.10, a typed 4.005 then raises it to 4.01, and
    // an invoice at 1.0000 brings it down to 1.00. In the delivery case the average is (10 x 10.00
    // + 5 x 13) / 15 = 11.00, and the 2 delivered leave at that.
    const RecomputedCase cases[] = {
        {"a weighted average, whatever the order within the day",
         "0",
         "0",
         "0",
         {{7, 1, "6", "7.155"}, {8, 1, "2", "2.9717"}, {8, 1, "2", "2.9717"}},
         {"7:6.00:7.16:7.16", "8:10.00:5.48:7.16"}},
        {"deliveries go at the average the day's priced movements make",
         "10",
         "10.00",
         "0",
         {{3, 1, "5", "13"}, {3, DayBalances::delivery, "2"}},
         {"3:13.00:11.00:13.00"}},
        {"a cancelled delivery gives back at the average",
         "10",
         "4.00",
         "0",
         {{3, DayBalances::delivery, "2"}, {5, DayBalances::cancelledDelivery, "2"}},
         {"3:8.00:4.00:0.00", "5:10.00:4.00:0.00"}},
        {"an opening restarts the day: what came before no longer counts",
         "50",
         "9.00",
         "1.00",
         {{2, 2, "1", "9"}, {4, open, "6", "4.50", "4.00"}, {4, 2, "1", "4"}},
         {"2:49.00:9.00:1.00", "4:5.00:4.00:4.50"}},
        {"a position nothing explains goes; the cost price runs on from the start",
         "12",
         "2.00",
         "1.00",
         {{3, kept, "0", "3.00"}, {5, 1, "1", "2"}},
         {"5:13.00:2.00:2.00"}},
        {"a day's stored cost price gives way to the one its purchases make",
         "0",
         "0",
         "1.00",
         {{3, 1, "4", "5"}, {3, kept, "0", "2.50"}, {6, 2, "1", "5"}},
         {"3:4.00:5.00:5.00", "6:3.00:5.00:5.00"}},
        {"a day's invoices set the cost price to their highest, its typed items raise it",
         "0",
         "0",
         "9.00",
         {{3, nfe, "1", "2.4850"},
          {3, 1, "1", "3.00"},
          {3, nfe, "1", "3.1000"},
          {5, 1, "1", "4.005"},
          {6, nfe, "1", "1.0000"}},
         {"3:3.00:2.86:3.10", "5:4.00:3.15:4.01", "6:5.00:2.72:1.00"}},
        {"an invoice at 2,4850 gives 2,49; a cancellation keeps the raise",
         "0",
         "0",
         "1.00",
         {{3, nfe, "2", "2.4850"}, {4, DayBalances::cancelledPurchase, "2", "2.4850"}},
         {"3:2.00:2.49:2.49", "4:0.00:2.49:2.49"}},
        {"leaving at 0 or a negative value keeps the average",
         "4",
         "2.50",
         "0",
         {{2, 2, "4", "9"}, {3, 2, "1", "1"}},
         {"2:0.00:2.50:0.00", "3:-1.00:2.50:0.00"}},
    };
    for (const RecomputedCase &c : cases) {
        DayBalances run(Decimal(1));
        for (const RecomputedRow &row : c.rows) {
            const Decimal quantity = dayBalanceDecimal(row.quantity);
            const Decimal price = dayBalanceDecimal(row.price);
            if (row.operation == open)
                run.open(row.day, quantity, price, dayBalanceDecimal(row.average));
            else if (row.operation == kept)
                run.keepCost(row.day, price);
            else
                ASSERT_TRUE(run.add(row.day, row.operation, quantity, price)) << c.what;
        }
        // The starting cost price travels apart from DayStart and holds until a purchase or an
        // opening changes it, as 1.00 does on day 2 of the opening case.
        ASSERT_TRUE(run.close(
            stock::DayStart{dayBalanceDecimal(c.startBalance), dayBalanceDecimal(c.startAverage)},
            dayBalanceDecimal(c.startCost)))
            << c.what;
        EXPECT_EQ(recomputedDays(run), c.days) << c.what;
    }
}
