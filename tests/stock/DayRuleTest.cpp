/*
 * Checks the arithmetic that closes one day of stock: movements are gathered into DaySums, and
 * closeDay turns those sums and the day's start into a closing balance and average. The table
 * cases run through every order of their movements, since the result may depend on the sums alone.
 * Separate tests cover quantities that the package notation cannot hold and the question of when
 * sums count as empty.
 */
#include "stock/DayRule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

using stock::DayEnd;
using stock::DayStart;
using stock::DaySums;

namespace {

rt::Decimal amount(const char *text)
{
    return *rt::Decimal::parse(std::string_view(text));
}

// AtAverage movements carry the price 0 because the day's average values them; a negative quantity
// there is a cancelled delivery.
struct DayMove
{
    DaySums::Kind kind;
    const char *quantity, *price;
};

struct DayCase
{
    const char *what;
    const char *size;
    const char *startBalance, *startAverage;
    std::vector<DayMove> movements;
    // Compared exactly, not as rounded text, so closeDay itself must round the average to two
    // places: 220 / 12 has to come back as 18.33.
    const char *balance, *average;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of DayCase.
void PrintTo(const DayCase &c, std::ostream *out)
{
    *out << c.what;
}

class CloseDayTest : public ::testing::TestWithParam<DayCase>
{
};

// Every order of the day's movements gives the same day.
TEST_P(CloseDayTest, GivesTheDayWhateverTheOrderOfItsMovements)
{
    const DayCase &c = GetParam();
    // Indices are permuted because DayMove has no ordering. They must start ascending, or
    // next_permutation would stop before it had produced every order; three movements give six
    // rounds, and equal movements still count as distinct.
    std::vector<size_t> order(c.movements.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    do {
        // Fresh sums for each order, or the movements of the previous round would be counted
        // again.
        DaySums sums;
        for (size_t i : order) {
            const DayMove &m = c.movements[i];
            ASSERT_TRUE(sums.add(m.kind, amount(m.quantity), amount(m.price), amount(c.size)));
        }
        const auto end = stock::closeDay(DayStart{amount(c.startBalance), amount(c.startAverage)},
                                         sums, amount(c.size));
        ASSERT_TRUE(end);
        EXPECT_EQ(end->balance, amount(c.balance)) << qPrintable(end->balance.toString());
        EXPECT_EQ(end->average, amount(c.average)) << qPrintable(end->average.toString());
    } while (std::next_permutation(order.begin(), order.end()));
}

constexpr auto In = DaySums::In;
constexpr auto Out = DaySums::Out;
constexpr auto AtAverage = DaySums::AtAverage;

// Priced movements make the average first, then deliveries leave at it: 2 x 10.00 + 10 x 20.00 =
// 220 over 12 gives 18.33, and the 2 delivered only lower the balance to 10. If the remaining
// quantity or value is not above 0, the start's average stays, as with 2 x 1.00 - 50.00. In
// package notation balances count units, 18 + 8 + 11 - 13 = 24 or 2 packages, but values multiply
// the quantity as written: 1.06 + 0.08 + 0.11 - 1.01 = 0.24, over 2 gives 0.12.
INSTANTIATE_TEST_SUITE_P(
    Cases, CloseDayTest,
    ::testing::Values(
        DayCase{"first purchase of a product", "1", "0", "0", {{In, "6", "7.155"}}, "6", "7.16"},
        // The day after it: two purchases on top of 6 at 7,16.
        DayCase{"two purchases on a stock",
                "1",
                "6",
                "7.16",
                {{In, "2", "2.9717"}, {In, "2", "2.9717"}},
                "10",
                "5.48"},
        DayCase{"exit at its own price",
                "1",
                "10",
                "5.00",
                {{Out, "4", "6.00"}, {In, "2", "8.00"}},
                "8",
                "5.25"},
        DayCase{"deliveries at the average leave it",
                "1",
                "10",
                "5.00",
                {{AtAverage, "3", "0"}, {AtAverage, "-1", "0"}},
                "8",
                "5.00"},
        DayCase{"a day that ends empty keeps the average",
                "1",
                "5",
                "4.00",
                {{Out, "5", "4.00"}},
                "0",
                "4.00"},
        DayCase{"a day that ends below 0 keeps the average",
                "1",
                "2",
                "4.00",
                {{Out, "3", "1.00"}, {In, "0.5", "9"}},
                "-0.5",
                "4.00"},
        DayCase{"an exit dearer than the stock keeps the average",
                "1",
                "2",
                "1.00",
                {{Out, "1", "50.00"}},
                "1",
                "1.00"},
        DayCase{"a negative start average counts as 0",
                "1",
                "0",
                "-3.00",
                {{Out, "1", "1.00"}},
                "-1",
                "0"},
        // Package of 12, two places of loose units: 1.06 is 18 units.
        DayCase{"package notation",
                "12",
                "1.06",
                "1.00",
                {{In, "0.08", "1.00"}, {In, "0.11", "1.00"}, {Out, "1.01", "1.00"}},
                "2",
                "0.12"},
        DayCase{"package notation, loose units overflow into packages",
                "12",
                "0",
                "0",
                {{In, "0.07", "1.00"}, {In, "0.07", "1.00"}, {AtAverage, "0.01", "0"}},
                "1.01",
                "0.14"},
        // Deliveries go at the average the day's priced movements make, never moving it.
        DayCase{"a delivery on a product's first purchase day",
                "1",
                "0",
                "0",
                {{In, "20", "15.00"}, {AtAverage, "3", "0"}},
                "17",
                "15.00"},
        DayCase{"a delivery beside a purchase",
                "1",
                "2",
                "10.00",
                {{AtAverage, "2", "0"}, {In, "10", "20.00"}},
                "10",
                "18.33"},
        DayCase{"a delivery from an empty stock at a kept average",
                "1",
                "0",
                "10.00",
                {{In, "5", "20.00"}, {AtAverage, "2", "0"}},
                "3",
                "20.00"},
        DayCase{"a cancelled delivery comes back at the day's average",
                "1",
                "4",
                "10.00",
                {{AtAverage, "-2", "0"}, {In, "4", "13.00"}},
                "10",
                "11.50"},
        DayCase{"a delivery from no priced stock keeps the start's average",
                "1",
                "0",
                "10.00",
                {{AtAverage, "2", "0"}},
                "-2",
                "10.00"}));

TEST(DayRuleTest, SumsThatThePackageCannotHoldChangeNothing)
{
    DaySums sums;
    ASSERT_TRUE(sums.add(DaySums::In, amount("0.9999"), amount("1"), amount("20000")));
    const DaySums before = sums;
    // One more unit makes 10000, which is no full package of 20000 and no longer fits four places.
    // The comparison with the copy shows that a refused add leaves no partial sum behind.
    EXPECT_FALSE(sums.add(DaySums::In, amount("0.0001"), amount("1"), amount("20000")));
    EXPECT_EQ(sums, before);
    // The entered sum is valid by itself and is set directly, without add; only start plus entry,
    // 5000 + 5000 units, cannot be written, so here closeDay has to refuse.
    EXPECT_FALSE(stock::closeDay({amount("0.5000"), amount("1")},
                                 DaySums{.entered = amount("0.5000")}, amount("20000")));
}

TEST(DayRuleTest, EmptyAndStoredSums)
{
    DaySums sums;
    EXPECT_TRUE(sums.empty());
    // Emptiness depends on the net sums, not on whether add was ever called.
    sums.add(DaySums::AtAverage, amount("2"), amount("0"), amount("1"));
    sums.add(DaySums::AtAverage, amount("-2"), amount("0"), amount("1"));
    EXPECT_TRUE(sums.empty()); // a delivery and its cancellation
    // An exit at price 0 moves no value, yet its quantity alone makes the sums non-empty.
    sums.add(DaySums::Out, amount("1"), amount("0"), amount("1"));
    EXPECT_FALSE(sums.empty());
}

} // namespace
