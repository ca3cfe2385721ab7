/*
 * Runs purchases, exits and their cancellations through the stock postings and compares the files
 * afterwards. Each test stores documents through the fixture, sets the cancellation day, reads the
 * target back under watch and then awaits the posting. The order matters, since a posting works on
 * the records last read into the buffers and on the day last set. The expected averages are
 * rounded to two decimals at every posting, so each figure has to be worked out from the previous
 * rounded one.
 */
#include "MovementFixture.h"

#include "stock/ExitPostings.h"
#include "stock/PurchasePostings.h"
#include "stock/StockGlobals.h"

#include "data/files/FILIAIS.h"
#include "data/files/LASTLANC.h"
#include "data/files/VENDAS.h"

using namespace data;

namespace {

class MovementPostingTest : public MovementFixture
{
protected:
    // The day is a global of the stock code and stays set until the next call, so several
    // cancellations can share it.
    void cancelAt(const char *digits) { stock::setDataMov(QString::fromLatin1(digits)); }
};

TEST_F(MovementPostingTest, PurchaseItemsAndTheirCancellations)
{
    addProduct(1, "P1", 12, "10", "5.00", "4.00");
    // The position matches the product's stock, so that the first posting of day7 has an earlier
    // day to run on from.
    addPosition(1, "P1", day3, "10", "5.00", "4.00");

    ASSERT_EQ(newPurchase(1, day7), 0);
    EXPECT_EQ(postingDates(), QList<int32_t>{day7});
    ASSERT_EQ(newPurchaseItem("P1", "5", "8.0000", "40.00", "2.00"), 0);
    EXPECT_EQ(stockOf("P1"), QStringLiteral("15.0000 6.00")); // (50 + 40) / 15
    // Six loose units at 12.0000: valued 0.06 x 12 = 0.72, as the notation stands.
    ASSERT_EQ(newPurchaseItem("P1", "0.06", "12.0000", "6.00"), 0);
    // (15 x 6.00 + 0.72) / 15.06 = 6.0239, rounded to 6.02.
    EXPECT_EQ(stockOf("P1"), QStringLiteral("15.0600 6.02"));
    EXPECT_EQ(purchases(), QStringList{"1/100/1/A 46.00 46.00 -"});
    // Both items fall on day7 and share one position, which holds the last stock and average and
    // the highest cost, 12.00.
    EXPECT_EQ(positions(),
              (QStringList{"1/P1/80003 10.0000 5.00 4.00", "1/P1/80007 15.0600 6.02 12.00"}));
    // Another purchase of the same supplier after it, whose item must stay.
    ASSERT_EQ(newPurchase(2, day7), 0);
    ASSERT_EQ(newPurchaseItem("P1", "1", "6.0000", "6.00"), 0);
    // (15.06 x 6.02 + 6.00) / 16.06 = 6.0187, so the average still shows 6.02.
    EXPECT_EQ(stockOf("P1"), QStringLiteral("16.0600 6.02"));
    const int auditBefore = auditEntries();

    // The first item cancelled on a day without a position: totals lose value + IPI.
    cancelAt("80008   ");
    readPurchase(1, 0);
    EXPECT_EQ(QCoro::waitFor(stock::GravaCancelamentoCompraItem(1)), 0);
    // 46.00 - (40.00 + 2.00) = 4.00. The document itself stays unmarked while only an item is
    // cancelled.
    EXPECT_EQ(purchases(), (QStringList{"1/100/1/A 4.00 4.00 -", "1/100/2/A 6.00 6.00 -"}));
    EXPECT_EQ(purchaseItems(),
              (QStringList{"1 P1 5.0000 C 80008", "1 P1 0.0600 -", "2 P1 1.0000 -"}));
    EXPECT_EQ(cancellations(), QStringList{"1/100/1/A P1 [80008   ]"});
    // 16.06 - 5 = 11.06; (16.06 x 6.02 - 40) / 11.06 = 5.1243...
    EXPECT_EQ(stockOf("P1"), QStringLiteral("11.0600 5.12"));
    EXPECT_EQ(position(1, "P1", 80008)->saldo, d("11.06"));
    EXPECT_EQ(auditEntries(), auditBefore + 1);

    // The whole purchase: the cancelled item is passed over, the next purchase's is not
    // reached, the totals stay.
    cancelAt("80009");
    // Without an item number only the document is read; the posting finds the items by itself.
    readPurchase(1);
    EXPECT_EQ(QCoro::waitFor(stock::GravaCancelamentoCompra(1)), 0);
    EXPECT_EQ(purchases(), (QStringList{"1/100/1/A 4.00 4.00 C 80009", "1/100/2/A 6.00 6.00 -"}));
    // The first item keeps its own date, 80008, which shows that the second cancellation did not
    // touch it again.
    EXPECT_EQ(purchaseItems(),
              (QStringList{"1 P1 5.0000 C 80008", "1 P1 0.0600 C 80009", "2 P1 1.0000 -"}));
    EXPECT_EQ(cancellations(), (QStringList{"1/100/1/A P1 [80008   ]", "1/100/1/A P1 [80009   ]"}));
    // (11.06 x 5.12 - 0.72) / 11 = 5.0824...: the latest day's average, the product's too.
    EXPECT_EQ(stockOf("P1"), QStringLiteral("11.0000 5.08"));
    EXPECT_EQ(positions(),
              (QStringList{"1/P1/80003 10.0000 5.00 4.00", "1/P1/80007 16.0600 6.02 12.00",
                           "1/P1/80008 11.0600 5.12 12.00", "1/P1/80009 11.0000 5.08 12.00"}));
    // Several postings on one day leave a single entry for that day.
    EXPECT_EQ(postingDates(), (QList<int32_t>{day7, 80008, 80009}));
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(MovementPostingTest, PurchaseWhoseItemsWereAllCancelledMarksOnlyTheDocument)
{
    addProduct(1, "P1", 1, "10", "5.00");
    ASSERT_EQ(newPurchase(1, day7), 0);
    ASSERT_EQ(newPurchaseItem("P1", "2", "5.0000", "10.00"), 0);
    cancelAt("80008");
    // Cancelling the only item first brings the stock back from 12 to 10 and the totals to 0.00,
    // so the whole cancellation finds no live item.
    readPurchase(1, 0);
    ASSERT_EQ(QCoro::waitFor(stock::GravaCancelamentoCompraItem(1)), 0);
    const auto items = purchaseItems();
    const auto positionsBefore = positions();
    const QString stockBefore = stockOf("P1");

    cancelAt("80009");
    readPurchase(1);
    EXPECT_EQ(QCoro::waitFor(stock::GravaCancelamentoCompra(1)), 0);
    EXPECT_EQ(purchases(), QStringList{"1/100/1/A 0.00 0.00 C 80009"});
    EXPECT_EQ(purchaseItems(), items);
    // The one entry comes from the item's own cancellation; the whole one adds none.
    EXPECT_EQ(cancellations().size(), 1);
    EXPECT_EQ(positions(), positionsBefore);
    EXPECT_EQ(stockOf("P1"), stockBefore);
}

TEST_F(MovementPostingTest, ExitItemsAndTheirCancellations)
{
    addProduct(1, "P1", 12, "30", "5.00", "4.00");
    addPosition(1, "P1", day3, "30", "5.00", "4.00");
    {
        // The stock room is written in a context of its own, so that the test's context starts the
        // postings with its own buffers and uses.
        rt::Context setup;
        rt::ContextScope in(setup);
        FILIAIS.open();
        FILIAIS.rec().clear();
        FILIAIS.rec().CODIGOFILIAL = 1;
        ASSERT_TRUE(FILIAIS.add());
        FILIAIS.close();
    }

    ASSERT_EQ(newExit(day7), 0); // the stock room's first exit is number 1
    EXPECT_EQ(static_cast<quint32>(VENDAS.rec().NUMEROPEDIDO), 1u);
    ASSERT_EQ(newExitItem("P1", "0.06", "5.00", "0.50"), 0);
    // 30 - 0.06 = 29.06; (150 - 0.30) / 29.06 = 5.1514...
    EXPECT_EQ(stockOf("P1"), QStringLiteral("29.0600 5.15"));
    EXPECT_EQ(position(1, "P1", day7)->saldo, d("29.06"));
    ASSERT_EQ(newExit(day7), 0);
    ASSERT_EQ(newExitItem("P1", "1", "5.00", "5.00"), 0);
    ASSERT_EQ(newExitItem("P1", "2", "5.00", "10.00"), 0);
    EXPECT_EQ(exits(),
              (QStringList{"1/10/1/U pedido 1 0.50 0.50 -", "1/10/2/U pedido 2 15.00 15.00 -"}));
    // Each step starts from the rounded average: (29.06 x 5.15 - 5.00) / 28.06 gives 5.16, then
    // (28.06 x 5.16 - 10.00) / 26.06 gives 5.17.
    EXPECT_EQ(stockOf("P1"), QStringLiteral("26.0600 5.17"));

    // Cancelling an item gives its quantity back in the notation; totals lose its value.
    cancelAt("80008");
    readExit(1, 0);
    EXPECT_EQ(QCoro::waitFor(stock::GravaCancelamentoSaidaItem(1)), 0);
    // 26.06 + 0.06 = 27; (26.06 x 5.17 + 0.30) / 27 = 5.0011...
    EXPECT_EQ(stockOf("P1"), QStringLiteral("27.0000 5.00"));
    EXPECT_EQ(cancellations(), QStringList{"1/10/1/U P1 [80008   ]"});

    // Exit 2: one item cancelled alone, then the whole exit.
    readExit(2, 0);
    EXPECT_EQ(QCoro::waitFor(stock::GravaCancelamentoSaidaItem(1)), 0);
    // (27 x 5.00 + 5.00) / 28 = 5.00, still on day 80008.
    EXPECT_EQ(stockOf("P1"), QStringLiteral("28.0000 5.00"));
    cancelAt("80009");
    readExit(2);
    EXPECT_EQ(QCoro::waitFor(stock::GravaCancelamentoSaida(1)), 0);
    // Exit 1 lost its only item but stays unmarked at 0.00. Exit 2 lost 5.00 with its single item,
    // and the whole cancellation then leaves its 10.00 standing.
    EXPECT_EQ(exits(), (QStringList{"1/10/1/U pedido 1 0.00 0.00 -",
                                    "1/10/2/U pedido 2 10.00 10.00 C 80009"}));
    EXPECT_EQ(exitItems(),
              (QStringList{"1 P1 0.0600 C 80008", "2 P1 1.0000 C 80008", "2 P1 2.0000 C 80009"}));
    EXPECT_EQ(cancellations(), (QStringList{"1/10/1/U P1 [80008   ]", "1/10/2/U P1 [80008   ]",
                                            "1/10/2/U P1 [80009   ]"}));
    EXPECT_EQ(stockOf("P1"), QStringLiteral("30.0000 5.00"));
    EXPECT_EQ(position(1, "P1", 80009)->saldo, d("30"));
    EXPECT_EQ(postingDates(), (QList<int32_t>{day7, 80008, 80009}));
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(MovementPostingTest, FailedWholeCancellationLeavesEveryItem)
{
    addProduct(1, "P1", 1, "10", "5.00");
    ASSERT_EQ(newPurchase(1, day7), 0);
    ASSERT_EQ(newPurchaseItem("P1", "2", "5.0000", "10.00"), 0);
    ASSERT_EQ(newPurchaseItem("P1", "3", "5.0000", "15.00"), 0);
    cancelAt("80008");
    readPurchase(1);
    // Taken after the reading, so that only what the cancellation itself changes can make a
    // difference.
    const auto before = snapshot();
    const auto counts = useCounts();
    // The last step fails, after both items were cancelled in the transaction.
    armedFault().file = &LASTLANC;
    armedFault().operation = Fault::Insert;
    EXPECT_EQ(QCoro::waitFor(stock::GravaCancelamentoCompra(1)), 1);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(snapshot(), before);
    // A failed posting must also give back the files it opened, or the uses would grow with every
    // failure.
    EXPECT_EQ(useCounts(), counts);
}

} // namespace
