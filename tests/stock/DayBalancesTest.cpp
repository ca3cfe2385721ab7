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
            before = DayBalances::Position{1, dayBalanceDecimal(c.start), {}, {}, {}};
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
        DayBalances::Position{
            1, Decimal(5), dayBalanceDecimal("2.50"), dayBalanceDecimal("2.75"), {}},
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

namespace {

struct RebuiltRow
{
    int32_t day;
    int operation;
    const char *quantity;
    const char *price = "0";
};

struct RebuiltKeptDay
{
    int32_t day;
    const char *balance;
    const char *average;
};

struct RebuiltAverageCase
{
    const char *what;
    long long size;
    std::vector<RebuiltKeptDay> kept; // each given before the day's rows
    std::vector<RebuiltRow> rows;
    QStringList days; // "day:balance:average" as the positions get them
    bool repaired;
    const char *productAverage; // the replayed one
};

QStringList rebuiltAveragedDays(const DayBalances &run)
{
    QStringList days;
    for (const DayBalances::Position &p : run.days())
        days << QStringLiteral("%1:%2:%3")
                    .arg(p.day)
                    .arg(p.balance.toString(2))
                    .arg(run.average(p).toString(2));
    return days;
}

} // namespace

TEST(DayBalancesTest, KeptAveragesStayAndDamagedOnesAreReplayedByTheValueRule)
{
    const RebuiltAverageCase cases[] = {
        {"buy 10 at 10,00 and 5 at 13,00, deliver 2: the kept 11,00 stays",
         1,
         {{1, "10", "10.00"}, {2, "15", "11.00"}, {3, "13", "11.00"}},
         {{1, 1, "10", "10"}, {2, 1, "5", "13"}, {3, DayBalances::delivery, "2"}},
         {"1:10.00:10.00", "2:15.00:11.00", "3:13.00:11.00"},
         false,
         "11.00"},
        {"a negative kept average: every day replayed",
         1,
         {{1, "10", "10.00"}, {2, "4", "-17.00"}},
         {{1, 1, "10", "10"}, {2, 2, "6", "30"}},
         {"1:10.00:10.00", "2:4.00:10.00"},
         true,
         "10.00"},
        {"an NF-e day without a position and an average of 0 on stock: replayed",
         1,
         {{2, "3", "0.00"}},
         {{1, 1, "5", "4"}, {2, 2, "2", "4"}},
         {"1:5.00:4.00", "2:3.00:4.00"},
         true,
         "4.00"},
        {"a package of 1 sums plain decimals",
         1,
         {},
         {{1, 1, "389.95", "2"}, {2, 2, "1", "2"}},
         {"1:389.95:2.00", "2:388.95:2.00"}, // no kept average on stock: replayed
         true,
         "2.00"},
        {"a cancelled exit gives its quantity back, a delivery keeps the average",
         12,
         {{1, "2", "6.00"}, {2, "1.06", "6.00"}, {3, "2", "6.00"}},
         {{1, 1, "2", "6"}, {2, 2, "0.06", "0.5"}, {3, DayBalances::cancelledExit, "0.06", "0.5"}},
         {"1:2.00:6.00", "2:1.06:6.00", "3:2.00:6.00"},
         false,
         "6.00"},
        {"a kept day without movements is an opening",
         1,
         {{1, "5", "3.00"}, {4, "8", "3.00"}},
         {{4, 1, "3", "3"}},
         {"1:5.00:3.00", "4:8.00:3.00"},
         false,
         "3.00"},
        {"the stock leaving at 0 keeps the average",
         1,
         {{1, "4", "2.50"}, {2, "0", "2.50"}},
         {{1, 1, "4", "2.5"}, {2, 2, "4", "9"}},
         {"1:4.00:2.50", "2:0.00:2.50"},
         false,
         "2.50"},
    };
    for (const RebuiltAverageCase &c : cases) {
        DayBalances run(std::nullopt, {}, Decimal(c.size));
        size_t k = 0;
        for (const RebuiltRow &row : c.rows) {
            while (k < c.kept.size() && c.kept[k].day <= row.day) {
                run.keep(c.kept[k].day, dayBalanceDecimal(c.kept[k].balance), {},
                         dayBalanceDecimal(c.kept[k].average));
                ++k;
            }
            ASSERT_TRUE(run.add(row.day, row.operation, dayBalanceDecimal(row.quantity),
                                dayBalanceDecimal(row.price)))
                << c.what;
        }
        for (; k < c.kept.size(); ++k)
            run.keep(c.kept[k].day, dayBalanceDecimal(c.kept[k].balance), {},
                     dayBalanceDecimal(c.kept[k].average));
        run.finish();
        EXPECT_EQ(rebuiltAveragedDays(run), c.days) << c.what;
        EXPECT_EQ(run.repaired(), c.repaired) << c.what;
        EXPECT_EQ(run.replayedAverage().toString(2), QString::fromLatin1(c.productAverage))
            << c.what;
    }
}
