#include "stock/CalculaEstoque.h"

#include <gtest/gtest.h>

using rt::Decimal;

namespace {

Decimal d(const char *text)
{
    return Decimal::parse(std::string_view(text)).value();
}

struct Case
{
    const char *stock;
    const char *operation;
    const char *quantity;
    long long size;
    const char *result; // nullptr: not representable
};

void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.stock << ' ' << c.operation << ' ' << c.quantity << " (size " << c.size << ')';
}

class CalculaEstoqueTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(CalculaEstoqueTest, GivesTheStockInPackageNotation)
{
    const Case &c = GetParam();
    const auto result = stock::CalculaEstoque(QString::fromLatin1(c.operation), Decimal(c.size),
                                              d(c.quantity), d(c.stock));
    if (!c.result) {
        EXPECT_FALSE(result.has_value()) << qPrintable(result->toString());
        return;
    }
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, d(c.result)) << qPrintable(result->toString());
}

INSTANTIATE_TEST_SUITE_P(Worked, CalculaEstoqueTest,
                         ::testing::Values(Case{"30", "-", "0.06", 12, "29.06"},
                                           Case{"29.06", "+", "0.06", 12, "30"},
                                           Case{"29.11", "+", "0.03", 12, "30.02"},
                                           Case{"10", "-", "2", 12, "8"},
                                           Case{"0.10", "-", "0.11", 12, "-0.01"},
                                           Case{"1.02", "-", "3.05", 12, "-2.03"},
                                           Case{"3.050", "-", "0.080", 100, "2.070"},
                                           Case{"4.3", "+", "0.5", 6, "5.2"}));

INSTANTIATE_TEST_SUITE_P(
    Edges, CalculaEstoqueTest,
    ::testing::Values(
        // loose units at or above the package size are carried
        Case{"0.12", "+", "0", 12, "1"}, Case{"2.5", "+", "0", 12, "6.02"},
        // any text but "+" subtracts
        Case{"1", "x", "0.01", 12, "0.11"}, Case{"1", "", "0.01", 12, "0.11"},
        Case{"1", "+ ", "0.01", 12, "0.11"},
        // size 1 has no loose units: plain decimals; size 10 has two unit places
        Case{"10", "+", "2.5", 1, "12.5"}, Case{"3.30", "-", "1", 1, "2.30"},
        Case{"389.95", "-", "1", 1, "388.95"}, Case{"0", "+", "2.9500", 1, "2.95"},
        Case{"1.2345", "-", "0.0345", 1, "1.2"}, Case{"0.09", "+", "0.01", 10, "1"},
        Case{"3.04", "-", "0.07", 10, "2.07"},
        // each boundary of the unit places
        Case{"0", "+", "0.9", 9, "1"}, Case{"0", "+", "0.99", 99, "1"},
        Case{"0", "+", "0.999", 999, "1"}, Case{"0", "+", "0.9999", 9999, "1"},
        Case{"0", "+", "0.5000", 10000, "0.5000"}, Case{"1", "-", "0.0001", 1000, "0.0999"},
        // negative stocks and quantities: INT toward zero, loose units keep T's sign
        Case{"-2.05", "+", "0", 12, "-2.05"}, Case{"-2.05", "-", "0.07", 12, "-3"},
        Case{"-0.01", "+", "0.02", 12, "0.01"}, Case{"5", "+", "-0.06", 12, "4.06"},
        Case{"5", "-", "-1.06", 12, "6.06"},
        // a fraction of a loose unit (6.5 units) is kept
        Case{"0", "+", "0.065", 12, "0.065"}, Case{"1", "-", "0.065", 12, "0.055"},
        // size 0 computes as size 1
        Case{"3", "-", "0.5", 0, "2.5"}, Case{"3", "+", "2", 0, "5"},
        // above 10000: 15000 loose units do not fit four places
        Case{"0.75", "+", "0.75", 20000, nullptr}, Case{"0.5", "+", "0.4", 20000, "0.9000"},
        Case{"-0.75", "-", "0.75", 20000, nullptr}));

TEST(CalculaEstoqueChainTest, ResultsFedBackKeepTheirPlaces)
{
    // A form adds item after item to the stock it computed last.
    Decimal stock = d("1000");
    for (int i = 0; i < 500; ++i) {
        stock = *stock::CalculaEstoque(u"+", Decimal(12), d("0.07"), stock);
        stock = *stock::CalculaEstoque(u"-", Decimal(12), d("0.05"), stock);
    }
    EXPECT_EQ(stock, d("1083.04")); // 1000 packages + 500 x 2 units = 1083 and 4 units
    EXPECT_LE(stock.places(), 4);
}

} // namespace
