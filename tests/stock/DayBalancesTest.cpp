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
        std::optional<DayBalances::Position> before;
        if (c.start)
            before = DayBalances::Position{1, dayBalanceDecimal(c.start), {}, {}};
        std::optional<Decimal> size;
        if (c.size)
            size = Decimal(*c.size);
        DayBalances run(before, {}, size);
        for (const DayBalanceRow &row : c.rows)
            ASSERT_TRUE(run.add(row.day, row.operation, dayBalanceDecimal(row.quantity))) << c.what;
        EXPECT_EQ(dayBalanceDays(run), c.days) << c.what;
    }
}

TEST(DayBalancesTest, RebuiltDaysKeepTheCostsOfThePositionBefore)
{
    DayBalances withStart(
        DayBalances::Position{1, Decimal(5), dayBalanceDecimal("2.50"), dayBalanceDecimal("2.75")},
        {}, Decimal(1));
    DayBalances withoutStart(std::nullopt, {}, Decimal(1));
    for (DayBalances *run : {&withStart, &withoutStart}) {
        ASSERT_TRUE(run->add(4, DayBalances::purchase, Decimal(1)));
        ASSERT_TRUE(run->add(8, DayBalances::exit, Decimal(1)));
    }
    for (const DayBalances::Position &p : withStart.days()) {
        EXPECT_EQ(p.cost, dayBalanceDecimal("2.50"));
        EXPECT_EQ(p.averageCost, dayBalanceDecimal("2.75"));
    }
    for (const DayBalances::Position &p : withoutStart.days()) {
        EXPECT_TRUE(p.cost.isZero());
        EXPECT_TRUE(p.averageCost.isZero());
    }
    EXPECT_EQ(withStart.balance(), Decimal(5));
    EXPECT_EQ(withoutStart.balance(), Decimal(0));
}

TEST(DayBalancesTest, ARowThePackageCannotHoldChangesNothing)
{
    DayBalances run(std::nullopt, {}, Decimal(20000));
    ASSERT_TRUE(run.add(1, DayBalances::purchase, dayBalanceDecimal("0.75")));
    EXPECT_FALSE(run.add(2, DayBalances::purchase, dayBalanceDecimal("0.75")));
    EXPECT_EQ(dayBalanceDays(run), QStringList{"1:0.75"});
}
