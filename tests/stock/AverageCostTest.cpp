#include "MovementFixture.h"

#include "stock/AverageCost.h"
#include "stock/DeliveryPostings.h"
#include "stock/ExitPostings.h"
#include "stock/PurchasePostings.h"
#include "stock/StockGlobals.h"

#include "data/files/COMPRAS.h"
#include "data/files/EPI.h"
#include "data/files/FILIAIS.h"
#include "data/files/MOVENTRA.h"
#include "data/files/PRODUTO.h"

#include <QCoro/QCoroTask>

using namespace data;
using stock::DayMovement;

namespace {

rt::Decimal averageText(const char *text)
{
    return *rt::Decimal::parse(std::string_view(text));
}

struct AverageCase
{
    const char *what;
    const char *stockBefore, *averageBefore;
    DayMovement::Direction direction;
    const char *value, *stockAfter;
    const char *kept;    // the product's average before the movement
    const char *average; // rounded to the cents the positions keep
};

void PrintTo(const AverageCase &c, std::ostream *out)
{
    *out << c.what;
}

class AverageAfterTest : public ::testing::TestWithParam<AverageCase>
{
};

TEST_P(AverageAfterTest, FollowsTheValueAndNeverGoesNegative)
{
    const AverageCase &c = GetParam();
    const rt::Decimal average =
        stock::averageAfter({averageText(c.stockBefore), averageText(c.averageBefore)}, c.direction,
                            averageText(c.value), averageText(c.stockAfter), averageText(c.kept));
    EXPECT_EQ(average.rounded(2), averageText(c.average)) << qPrintable(average.toString());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AverageAfterTest,
    ::testing::Values(
        AverageCase{"second purchase", "10", "10.00", DayMovement::Entry, "65", "15", "10.00",
                    "11.00"},
        AverageCase{"exit at the average", "15", "11.00", DayMovement::Exit, "22", "13", "11.00",
                    "11.00"},
        AverageCase{"exit above the value", "2", "1.00", DayMovement::Exit, "17", "1", "1.10",
                    "1.10"},
        AverageCase{"last unit out", "2", "4.00", DayMovement::Exit, "8", "0", "4.10", "4.10"},
        AverageCase{"below zero", "1", "4.00", DayMovement::Exit, "8", "-1", "4.00", "4.00"},
        AverageCase{"no value", "4", "2.50", DayMovement::NoValue, "99", "6", "2.50", "1.67"},
        AverageCase{"damaged average", "4", "-3.00", DayMovement::Exit, "1", "3", "-3.00", "0.00"},
        AverageCase{"damaged, then bought", "4", "-3.00", DayMovement::Entry, "40", "14", "-3.00",
                    "2.00"}));

// Postings through the frame, figures worked by hand.
class AverageCostPostingTest : public MovementFixture
{
protected:
    void SetUp() override
    {
        MovementFixture::SetUp();
        rt::Context setup;
        rt::ContextScope in(setup);
        ASSERT_TRUE(FILIAIS.open()); // the exits take their numbers from the stock room
        FILIAIS.rec().clear();
        FILIAIS.rec().CODIGOFILIAL = 1;
        ASSERT_TRUE(FILIAIS.add());
        FILIAIS.close();
    }

    // What the delivery form leaves: the delivery and the product with its stock less
    // the quantity.
    int deliver(const QString &code, int quantity, int32_t day)
    {
        if (EPI.useCount() == 0)
            hold(EPI);
        auto &epi = EPI.rec();
        epi.clear();
        epi.CODIGOEMPRESA = 10;
        epi.MATRICULA = 1;
        epi.DATAENTREGA = day;
        epi.CA = 1234;
        epi.QUANTIDADE = quantity;
        readProduct(1, code);
        auto &pro = PRODUTO.rec();
        pro.ESTOQUEATUAL = pro.ESTOQUEATUAL.value() - rt::Decimal(quantity);
        return QCoro::waitFor(stock::GravaMovimentoEPI());
    }

    QStringList deliveries()
    {
        return dump(EPI, [] {
            const auto &epi = EPI.rec();
            return QStringLiteral("%1/%2 %3 %4")
                .arg(epi.CODIGOFILIAL.value())
                .arg(epi.CODIGOPRODUTO.clipped())
                .arg(epi.QUANTIDADE.value())
                .arg(epi.CANCELADA.clipped().isEmpty() ? QStringLiteral("-") : QStringLiteral("C"));
        });
    }
};

TEST_F(AverageCostPostingTest, PurchasesAverageAndADeliveryLeavesTheAverage)
{
    addProduct(1, "LUVA", 1, "0", "0.00");
    ASSERT_EQ(newPurchase(1, day3), 0);
    ASSERT_EQ(newPurchaseItem("LUVA", "10", "10.0000", "100.00"), 0);
    ASSERT_EQ(newPurchaseItem("LUVA", "5", "13.0000", "65.00"), 0);
    EXPECT_EQ(stockOf("LUVA"), QStringLiteral("15.0000 11.00")); // 165 / 15

    ASSERT_EQ(deliver("LUVA", 2, day5), 0);
    EXPECT_EQ(stockOf("LUVA"), QStringLiteral("13.0000 11.00"));
    // The delivery keeps the day's position and names where it took from.
    EXPECT_EQ(positions(), (QStringList{"1/LUVA/80003 15.0000 11.00 13.00",
                                        "1/LUVA/80005 13.0000 11.00 13.00"}));
    EXPECT_EQ(deliveries(), QStringList{"1/LUVA 2 -"});
    // The posting date stays a purchase's.
    EXPECT_EQ(postingDates(), QList<int32_t>{day3});

    // Cancelled: the two come back at the average, on the cancellation's day.
    auto &epi = EPI.rec();
    epi.CANCELADA = "C";
    epi.DATACANCELA = day7;
    readProduct(1, "LUVA");
    PRODUTO.rec().ESTOQUEATUAL = d("15");
    ASSERT_EQ(QCoro::waitFor(stock::GravaAlteracaoMovimentoEPI(2)), 0);
    EXPECT_EQ(stockOf("LUVA"), QStringLiteral("15.0000 11.00"));
    EXPECT_EQ(position(1, "LUVA", day7)->saldo, d("15"));
    EXPECT_EQ(position(1, "LUVA", day7)->average, d("11.00"));
    EXPECT_EQ(deliveries(), QStringList{"1/LUVA 2 C"});
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(AverageCostPostingTest, AChangedDeliveryPostsTheDifference)
{
    addProduct(1, "LUVA", 1, "10", "4.00");
    ASSERT_EQ(deliver("LUVA", 2, day5), 0);
    EXPECT_EQ(position(1, "LUVA", day5)->saldo, d("8"));
    // 2 became 5: three more out, the average stays.
    EPI.rec().QUANTIDADE = 5;
    readProduct(1, "LUVA");
    PRODUTO.rec().ESTOQUEATUAL = d("5");
    ASSERT_EQ(QCoro::waitFor(stock::GravaAlteracaoMovimentoEPI(2)), 0);
    EXPECT_EQ(stockOf("LUVA"), QStringLiteral("5.0000 4.00"));
    // The 10 held before any position open the product's days.
    EXPECT_EQ(positions(),
              (QStringList{"1/LUVA/4 10.0000 4.00 0.00", "1/LUVA/80005 5.0000 4.00 0.00"}));
}

// Stock held before any position (an older folder, a product typed in): the first
// movement starts from it at the stored average, never from 0.
TEST_F(AverageCostPostingTest, WithoutAnEarlierPositionTheStoredAverageCounts)
{
    addProduct(1, "P1", 1, "10", "5.00");
    addProduct(1, "P2", 1, "10", "5.00");
    ASSERT_EQ(newExit(day5), 0);
    // Valued above the average: (50 - 12) / 8 = 4.75, not (0 - 12) / 8.
    ASSERT_EQ(newExitItem("P1", "2", "6.00", "12.00"), 0);
    EXPECT_EQ(stockOf("P1"), QStringLiteral("8.0000 4.75"));
    // An exit worth more than the stock is: the average stays.
    ASSERT_EQ(newExitItem("P2", "9", "7.00", "63.00"), 0);
    EXPECT_EQ(stockOf("P2"), QStringLiteral("1.0000 5.00"));
    EXPECT_EQ(position(1, "P2", day5)->average, d("5.00"));
    ASSERT_EQ(newPurchase(1, day7), 0);
    ASSERT_EQ(newPurchaseItem("P2", "1", "7.0000", "7.00"), 0);
    EXPECT_EQ(stockOf("P2"), QStringLiteral("2.0000 6.00")); // (5 + 7) / 2

    // The last units out leave the average as it was, in the product and the day.
    ASSERT_EQ(newExit(day9), 0);
    ASSERT_EQ(newExitItem("P2", "2", "1.00", "2.00"), 0);
    EXPECT_EQ(stockOf("P2"), QStringLiteral("0.0000 6.00"));
    EXPECT_EQ(position(1, "P2", day9)->average, d("6.00"));
}

// Cancelling an exit item whose price was below the average, then a purchase item
// worth more than the stock left: no average goes negative or to 0.
TEST_F(AverageCostPostingTest, CancellationsKeepTheAveragePositive)
{
    addProduct(1, "P1", 1, "0", "0.00");
    ASSERT_EQ(newPurchase(1, day3), 0);
    ASSERT_EQ(newPurchaseItem("P1", "4", "10.0000", "40.00"), 0);
    ASSERT_EQ(newPurchase(2, day3), 0);
    ASSERT_EQ(newPurchaseItem("P1", "2", "40.0000", "80.00"), 0);
    EXPECT_EQ(stockOf("P1"), QStringLiteral("6.0000 20.00"));
    ASSERT_EQ(newExit(day5), 0);
    ASSERT_EQ(newExitItem("P1", "3", "20.00", "60.00"), 0);
    EXPECT_EQ(stockOf("P1"), QStringLiteral("3.0000 20.00"));

    // The expensive purchase goes: 60 - 80 would be negative, the average stays.
    stock::setDataMov(QStringLiteral("80006"));
    readPurchase(2, 0);
    ASSERT_EQ(QCoro::waitFor(stock::GravaCancelamentoCompraItem(1)), 0);
    EXPECT_EQ(stockOf("P1"), QStringLiteral("1.0000 20.00"));
    // The exit comes back: (20 + 60) / 4.
    stock::setDataMov(QStringLiteral("80007"));
    readExit(1, 0);
    ASSERT_EQ(QCoro::waitFor(stock::GravaCancelamentoSaidaItem(1)), 0);
    EXPECT_EQ(stockOf("P1"), QStringLiteral("4.0000 20.00"));
    // The whole first purchase: its 4 go, nothing is left, the average stays.
    stock::setDataMov(QStringLiteral("80008"));
    readPurchase(1);
    ASSERT_EQ(QCoro::waitFor(stock::GravaCancelamentoCompra(1)), 0);
    EXPECT_EQ(stockOf("P1"), QStringLiteral("0.0000 20.00"));
    for (const QString &row : positions())
        EXPECT_FALSE(row.contains(u'-')) << qPrintable(row);
}

// Quantities follow the product: a package of one takes plain decimals, a box of ten
// its loose units.
TEST_F(AverageCostPostingTest, ThePackageSizeDecidesTheArithmetic)
{
    addProduct(1, "KG", 1, "0", "0.00");
    addProduct(1, "CX10", 10, "0", "0.00");
    ASSERT_EQ(newPurchase(1, day3), 0);
    ASSERT_EQ(newPurchaseItem("KG", "389.95", "2.0000", "779.90"), 0);
    ASSERT_EQ(newPurchaseItem("CX10", "3.04", "1.0000", "3.04"), 0);
    ASSERT_EQ(newExit(day5), 0);
    ASSERT_EQ(newExitItem("KG", "1", "2.00", "2.00"), 0);
    ASSERT_EQ(newExitItem("CX10", "0.07", "1.00", "0.07"), 0);
    EXPECT_EQ(product(1, "KG").stock, d("388.95"));
    EXPECT_EQ(product(1, "CX10").stock, d("2.07"));
    // The cancellation gives the plain quantity back.
    stock::setDataMov(QStringLiteral("80006"));
    readExit(1, 0);
    ASSERT_EQ(QCoro::waitFor(stock::GravaCancelamentoSaidaItem(1)), 0);
    EXPECT_EQ(product(1, "KG").stock, d("389.95"));
    EXPECT_EQ(product(1, "KG").average, d("2.00"));
}

// The items' key ignores the series' case: a whole cancellation reaches them all.
TEST_F(AverageCostPostingTest, WholeCancellationTakesItemsOfEitherCase)
{
    addProduct(1, "P1", 1, "0", "0.00");
    ASSERT_EQ(newPurchase(1, day3), 0);
    ASSERT_EQ(newPurchaseItem("P1", "4", "10.0000", "40.00"), 0);
    // The document rewritten with its series in lower case, then another item.
    COMPRAS.rec().SERIE = "a";
    ASSERT_EQ(newPurchaseItem("P1", "2", "10.0000", "20.00"), 0);
    EXPECT_EQ(stockOf("P1"), QStringLiteral("6.0000 10.00"));
    stock::setDataMov(QStringLiteral("80005"));
    readPurchase(1);
    ASSERT_EQ(QCoro::waitFor(stock::GravaCancelamentoCompra(1)), 0);
    EXPECT_EQ(purchaseItems(), (QStringList{"1 P1 4.0000 C 80005", "1 P1 2.0000 C 80005"}));
    EXPECT_EQ(stockOf("P1"), QStringLiteral("0.0000 10.00"));
}

} // namespace
