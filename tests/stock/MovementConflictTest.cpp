/*
 * Drives purchase and exit postings into trouble: a product changed by another station, a held
 * write lock, two stations using one counter, a failing insert and a stock that cannot be
 * represented. Tests fill the shared record buffers as the forms do and then call the posting, and
 * a second station is played by another context, a helper or a direct SQLite connection. A refused
 * posting must leave the stored files as they were, which is checked by comparing snapshots or by
 * listing the records.
 */
#include "MovementFixture.h"

#include "stock/ExitPostings.h"
#include "stock/PurchasePostings.h"
#include "stock/StockGlobals.h"

#include "data/FileUse.h"
#include "data/files/COMPRAS.h"
#include "data/files/FILIAIS.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"

#include <sqlite3.h>

using namespace data;

namespace {

using MovementConflictTest = MovementFixture;

} // namespace

TEST_F(MovementConflictTest, ProductChangedAfterTheFormReadItGives38AndNothingElse)
{
    addProduct(1, "P1", 12, "10", "5.00");
    ASSERT_EQ(newPurchase(1, day7), 0);
    ASSERT_EQ(newPurchaseItem("P1", "1", "5.0000", "5.00"), 0);
    recorder.messages.clear();
    const auto before = snapshot();
    const auto counts = useCounts();
    const int audit = auditEntries();

    // The item form has read the product; another station posts to it meanwhile.
    readProduct(1, "P1");
    // This must come after the product is read: the buffer now holds an outdated version, which
    // the posting has to notice.
    changeProductElsewhere(1, "P1", "20");
    // The baseline for the refusal includes the other station's change, which must survive it.
    const auto changed = snapshot();
    ASSERT_NE(changed, before);
    const int auditChanged = auditEntries();
    EXPECT_GT(auditChanged, audit);

    // The form's second item, computed from what it read.
    auto &move = MOVENTRA.rec();
    // What the form computed from its outdated copy: 10 held, 1 from the first item and 2 from
    // this one make 13, and 2 at 5,00 add 10,00 to the purchase.
    move.QUANTIDADE = d("2");
    COMPRAS.rec().VALORNOTAFISCAL += d("10.00");
    PRODUTO.rec().ESTOQUEATUAL = d("13");
    EXPECT_EQ(QCoro::waitFor(stock::GravaCompraItem(1)), 2);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Registro Não Foi Atualizado"));
    // The refusal leaves the other station's version in the buffer, so the form can show it and
    // the user can enter the item over it.
    EXPECT_EQ(PRODUTO.rec().ESTOQUEATUAL, d("20"));
    EXPECT_EQ(PRODUTO.rec().NOMEPRODUTO.clipped(), QStringLiteral("Mudado na outra"));
    EXPECT_EQ(snapshot(), changed); // no item, COMPRAS, POSESTOK, LASTLANC or Audit change
    EXPECT_EQ(auditEntries(), auditChanged);
    EXPECT_EQ(useCounts(), counts);

    // Entered again over the other station's version, it goes through with the stock the
    // form computed. The average is the day's: it started from the 10 held at 5,00, and both
    // items came in that day: (50 + 5 + 10) / 13 = 5,00.
    PRODUTO.rec().ESTOQUEATUAL = d("22");
    // 22 is the other station's 20 plus this item's 2. Only the stock is set again; the item
    // itself is still in its buffer.
    EXPECT_EQ(QCoro::waitFor(stock::GravaCompraItem(1)), 0);
    EXPECT_EQ(stockOf("P1"), QStringLiteral("22.0000 5.00"));
    EXPECT_EQ(purchaseItems().size(), 2);
}

TEST_F(MovementConflictTest, WriteLockHeldTooLongGives34Gravando)
{
    addProduct(1, "P1", 12, "10", "5.00");
    ASSERT_EQ(newPurchase(1, day7), 0);
    recorder.messages.clear();
    // Both files are in use before the counts are taken, so the comparison at the end shows
    // whether the failed posting gave back what it took.
    hold(MOVENTRA);
    hold(PRODUTO);
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(qPrintable(pathOf("trevolandime.db3")), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once without writing anything, so the posting
    // meets a busy database and not changed data.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto counts = useCounts();
    EXPECT_EQ(newPurchaseItem("P1", "1", "5.0000", "5.00"), 1);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Erro de Composição de Transação"));
    EXPECT_TRUE(recorder.messages[0].text.contains(u"gravando transação em MOVENTRA"))
        << qPrintable(recorder.messages[0].text);
    EXPECT_EQ(useCounts(), counts);
    EXPECT_TRUE(purchaseItems().isEmpty());
}

TEST_F(MovementConflictTest, TwoStationsSavingExitsAtOnceGetConsecutiveNumbers)
{
    addProduct(1, "P1", 1, "10", "5.00");
    {
        rt::Context setup;
        rt::ContextScope in(setup);
        FileUse::take(FILIAIS);
        FILIAIS.rec().clear();
        FILIAIS.rec().CODIGOFILIAL = 1;
        // With 7 as the last number used, the next two exits must get 8 and 9.
        FILIAIS.rec().SALDOCAIXA = 7;
        ASSERT_TRUE(FILIAIS.add());
        FileUse::release(FILIAIS);
    }
    // Both exit forms prime their document from the same stored counter.
    const auto prime = [&] {
        // VENDAS stays in use in the station's context until the end of its turn below, while
        // FILIAIS is given back at once, as only its counter is read.
        FileUse::take(VENDAS);
        FileUse::take(FILIAIS);
        FILIAIS.rec().CODIGOFILIAL = 1;
        EXPECT_TRUE(FILIAIS.get(FILIAIS.rec().CHAVE_01));
        auto &ven = VENDAS.rec();
        ven.clear();
        ven.CODIGOFILIAL = 1;
        ven.CODIGOCLIENTE = 10;
        ven.SERIE = "U";
        ven.DATAMOVIMENTO = day7;
        ven.NUMEROPEDIDO = FILIAIS.rec().SALDOCAIXA.value() + 1;
        ven.NUMERONOTAF = static_cast<quint32>(ven.NUMEROPEDIDO);
        FileUse::release(FILIAIS);
    };
    // Both stations are primed before either saves, so both hold number 8. Priming the second
    // after the first had saved would show it 8 as already used, and there would be no clash to
    // test.
    rt::Context first, second;
    {
        rt::ContextScope in(first);
        prime();
    }
    {
        rt::ContextScope in(second);
        prime();
    }
    for (auto *station : {&first, &second}) {
        rt::ContextScope in(*station);
        ASSERT_EQ(QCoro::waitFor(stock::GravaSaida(1)), 0);
        // Each exit then takes an item of its own, by its own number.
        auto &ven = VENDAS.rec();
        FileUse::take(MOVVENDA);
        auto &movv = MOVVENDA.rec();
        movv.clear();
        movv.CODIGOFILIAL = 1;
        movv.CODIGOCLIENTE = 10;
        // Read after the exit is saved, because the posting may have renumbered it: the second
        // station was primed with 8 but stored as 9. Using the primed number would put both items
        // on exit 8.
        movv.NUMERONOTAF = static_cast<quint32>(ven.NUMERONOTAF);
        movv.SERIE = "U";
        movv.CODIGOPRODUTO = "P1";
        movv.QUANTIDADE = 1;
        readProduct(1, "P1");
        // Each station reads the product just before its item, so the second starts from the first
        // one's result and no conflict arises here: 10, then 9, then 8.
        PRODUTO.rec().ESTOQUEATUAL = PRODUTO.rec().ESTOQUEATUAL.value() - 1;
        ASSERT_EQ(QCoro::waitFor(stock::GravaSaidaItem(1)), 0);
        FileUse::release(MOVVENDA);
        FileUse::release(PRODUTO);
        FileUse::release(VENDAS);
    }
    EXPECT_EQ(exits(),
              (QStringList{"1/10/8/U pedido 8 0.00 0.00 -", "1/10/9/U pedido 9 0.00 0.00 -"}));
    EXPECT_EQ(exitItems(), (QStringList{"8 P1 1.0000 -", "9 P1 1.0000 -"}));
    // 7 plus one for each exit saved.
    EXPECT_EQ(dump(FILIAIS, [] { return FILIAIS.rec().SALDOCAIXA.value().toString(); }),
              QStringList{"9.00"});
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(MovementConflictTest, FailedExitLeavesTheCounter)
{
    {
        rt::Context setup;
        rt::ContextScope in(setup);
        FileUse::take(FILIAIS);
        // The cleared record starts the counter at 0, so the first exit to succeed must be number
        // 1.
        FILIAIS.rec().clear();
        FILIAIS.rec().CODIGOFILIAL = 1;
        ASSERT_TRUE(FILIAIS.add());
        FileUse::release(FILIAIS);
    }
    armedFault().file = &VENDAS;
    armedFault().operation = Fault::Insert;
    EXPECT_EQ(newExit(day7), 1);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Erro de Inclusão de Registro"));
    // The number meant for the failed exit is not used up.
    EXPECT_EQ(dump(FILIAIS, [] { return FILIAIS.rec().SALDOCAIXA.value().toString(); }),
              QStringList{"0.00"});
    EXPECT_TRUE(exits().isEmpty());
    EXPECT_TRUE(postingDates().isEmpty());
    armedFault() = Fault();
    EXPECT_EQ(newExit(day7), 0);
    // The retry gets number 1, so the failure leaves no gap in the numbering.
    EXPECT_EQ(exits(), QStringList{"1/10/1/U pedido 1 0.00 0.00 -"});
}

TEST_F(MovementConflictTest, StockThatLooseUnitsCannotHoldFailsTheCancellation)
{
    // 20000 units a package: 0.75 is 7500 units.
    addProduct(1, "BIG", 20000, "0.7500", "1.00");
    ASSERT_EQ(newPurchase(1, day7), 0);
    // An item of quantity 0 leaves the stock at 0.7500 and still gives the cancellation a stored
    // item to work on.
    ASSERT_EQ(newPurchaseItem("BIG", "0", "1.0000", "0.00"), 0);
    auto &move = MOVENTRA.rec();
    readPurchase(1, 0);
    // An item whose quantity was stored as -0.75: cancelling it adds 15000 loose units.
    move.QUANTIDADE = d("-0.75");
    recorder.messages.clear();
    const auto before = snapshot();
    // The day of the cancellation is handed over as text in a global, not as an argument, so it
    // has to be set before the call.
    stock::setDataMov(QStringLiteral("80008"));
    // The resulting loose units are fewer than the 20000 that make a package, yet more than the
    // 9999 that four decimals can hold. No stock value can express them, so the whole cancellation
    // is refused.
    EXPECT_EQ(QCoro::waitFor(stock::GravaCancelamentoCompraItem(1)), 1);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Erro de Operação de Atualização"));
    EXPECT_TRUE(recorder.messages[0].text.contains(u"PRO:ESTOQUEATUAL"))
        << qPrintable(recorder.messages[0].text);
    EXPECT_EQ(snapshot(), before);
}
