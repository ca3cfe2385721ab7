/*
 * Posts deliveries and their changes against the fixture's files and checks what ends up stored.
 * The posting calls get no record as an argument: a test fills the shared EPI and PRODUTO buffers
 * the way a form would, and the procedure works from them. A test that changes a delivery
 * therefore reads the product again and sets its new stock first. The refusal tests compare a
 * snapshot taken before the call with one taken after it, since a failed posting may leave no
 * trace but its one message.
 */
#include "StockFixture.h"

#include "stock/DeliveryPostings.h"

#include "data/FileUse.h"
#include "data/files/EPI.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"

#include "platform/files/FileErrors.h"

#include <QCoro/QCoroTask>

using namespace data;

namespace {

class DeliveryPostingTest : public StockFixture
{
protected:
    // What the delivery form leaves: the delivery and the product with its new stock.
    void prepare(int quantity, const char *newStock)
    {
        // Nothing is stored here: the delivery exists only in the buffer until the posting adds
        // it. Its room and product code stay cleared, so the product read below is what names them
        // for the posting.
        hold(EPI);
        auto &epi = EPI.rec();
        epi.clear();
        epi.CODIGOEMPRESA = 10;
        epi.MATRICULA = 1;
        epi.DATAENTREGA = 80007;
        epi.CA = 1234;
        epi.QUANTIDADE = quantity;
        readProduct(1, "LUVA");
        // The new stock is the total after the delivery, not the difference: 10 held less 2
        // delivered is passed as "8". The caller must keep the two arguments in agreement.
        PRODUTO.rec().ESTOQUEATUAL = d(newStock);
    }

    // The stored deliveries as snapshot rows. The space in the prefix keeps out a file whose label
    // merely begins with the same letters.
    QStringList deliveries()
    {
        QStringList out;
        for (const auto &row : snapshot())
            if (row.startsWith(u"EPI "))
                out << row;
        return out;
    }

    // The caller passes the error text already cut to 32 characters; the prefix does not count
    // towards that length. A wrong number of messages ends this helper only, and the calling test
    // goes on.
    void expectOneErrorMessage(const QString &errorText)
    {
        ASSERT_EQ(recorder.messages.size(), 1);
        const auto &m = recorder.messages[0];
        EXPECT_EQ(m.text, QStringLiteral("Erro na transação - ") + errorText);
        EXPECT_TRUE(m.caption.isEmpty());
        EXPECT_EQ(m.icon, win::Icon::None);
        EXPECT_EQ(m.buttons, QStringLiteral("1"));
    }
};

TEST_F(DeliveryPostingTest, DeliveryAndItsCancellationMoveTheStockAndTheDaysPosition)
{
    addProduct(1, "LUVA", 1, "10", "3.00");
    prepare(2, "8");
    EXPECT_EQ(QCoro::waitFor(stock::GravaMovimentoEPI()), 0);
    EXPECT_EQ(product(1, "LUVA").stock, d("8"));
    EXPECT_EQ(deliveries().size(), 1);

    // The cancellation starts from the record the first posting left in the buffer. It gives the 2
    // back, 8 + 2 = 10, on a day of its own, so day 80007 keeps its 8.
    auto &epi = EPI.rec();
    epi.CANCELADA = "C";
    epi.DATACANCELA = 80008;
    readProduct(1, "LUVA");
    PRODUTO.rec().ESTOQUEATUAL = d("10");
    EXPECT_EQ(QCoro::waitFor(stock::GravaAlteracaoMovimentoEPI(2)), 0);
    EXPECT_EQ(product(1, "LUVA").stock, d("10"));
    const auto stored = deliveries();
    // Still one row: a cancellation changes the stored delivery and neither adds nor deletes one.
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(recorder.messages.isEmpty());
    // Each day's position, valued at the product's average, which stays; no posting date.
    // The 10 held before any position open the product's days.
    EXPECT_EQ(positions(),
              (QStringList{"1/LUVA/4 10.0000 3.00 0.00", "1/LUVA/80007 8.0000 3.00 0.00",
                           "1/LUVA/80008 10.0000 3.00 0.00"}));
    EXPECT_EQ(product(1, "LUVA").average, d("3.00"));
    EXPECT_TRUE(postingDates().isEmpty());
}

// A delivery that spells its product's code in another case (the form finds the
// product without regard to case) is stored under the product's own code.
TEST_F(DeliveryPostingTest, AChangedDeliveryTakesItsProductsOwnCode)
{
    addProduct(1, "LUVA", 1, "10", "3.00");
    prepare(2, "8");
    auto &epi = EPI.rec();
    epi.CODIGOFILIAL = 1;
    epi.CODIGOPRODUTO = "Luva";
    EXPECT_EQ(QCoro::waitFor(stock::GravaMovimentoEPI()), 0);
    EXPECT_EQ(epi.CODIGOPRODUTO.clipped(), QStringLiteral("LUVA"));
    epi.QUANTIDADE = 3;
    epi.CODIGOPRODUTO = "luva";
    readProduct(1, "LUVA");
    // Three delivered instead of two, counted from the 10 held before the delivery: 10 - 3 = 7.
    PRODUTO.rec().ESTOQUEATUAL = d("7");
    EXPECT_EQ(QCoro::waitFor(stock::GravaAlteracaoMovimentoEPI(2)), 0);
    QStringList stored;
    {
        // A context of its own has its own record buffers, so the scan shows what was stored and
        // not the code the posting left in this test's buffer.
        rt::Context reader;
        rt::ContextScope there(reader);
        FileUse::take(EPI);
        EPI.setRecordOrder();
        while (EPI.next())
            stored << EPI.rec().CODIGOPRODUTO.clipped();
        FileUse::release(EPI);
    }
    EXPECT_EQ(stored, QStringList{QStringLiteral("LUVA")});
    EXPECT_EQ(product(1, "LUVA").stock, d("7"));
}

TEST_F(DeliveryPostingTest, RefusedProductLeavesTheDeliveryOut)
{
    addProduct(1, "LUVA", 1, "10", "3.00");
    prepare(2, "8");
    changeProductElsewhere(1, "LUVA", "5");
    // Taken after the other station's change, so that only what the refused posting does could
    // make a difference.
    const auto before = snapshot();
    const auto counts = useCounts();
    EXPECT_EQ(QCoro::waitFor(stock::GravaMovimentoEPI()), 1);
    expectOneErrorMessage(files::errorText(files::ChangedByOtherStation).left(32));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(useCounts(), counts);
}

TEST_F(DeliveryPostingTest, LongErrorTextIsCutTo32Characters)
{
    addProduct(1, "LUVA", 1, "10", "3.00");
    prepare(2, "8");
    const QString forty = QStringLiteral("0123456789012345678901234567890123456789");
    armedFault().file = &EPI;
    armedFault().operation = Fault::Insert;
    armedFault().text = forty;
    const auto before = snapshot();
    EXPECT_EQ(QCoro::waitFor(stock::GravaMovimentoEPI()), 1);
    expectOneErrorMessage(forty.left(32));
    EXPECT_EQ(snapshot(), before);

    // A refused product takes the change of the delivery back with it.
    armedFault() = Fault();
    // With the fault gone the same buffers go through without being prepared again: the failed
    // call left them fit for another try.
    ASSERT_EQ(QCoro::waitFor(stock::GravaMovimentoEPI()), 0);
    readProduct(1, "LUVA");
    PRODUTO.rec().ESTOQUEATUAL = d("10");
    EPI.rec().CANCELADA = "C";
    armedFault().file = &PRODUTO;
    armedFault().operation = Fault::Update;
    armedFault().text = forty;
    // Emptied so that the check for exactly one message counts the second refusal alone.
    recorder.messages.clear();
    const auto stored = snapshot();
    EXPECT_EQ(QCoro::waitFor(stock::GravaAlteracaoMovimentoEPI(2)), 1);
    expectOneErrorMessage(forty.left(32));
    EXPECT_EQ(snapshot(), stored);
}

// The day's position refused: the delivery and the product go back with it, said the
// delivery's own way.
TEST_F(DeliveryPostingTest, ARefusedPositionTakesTheDeliveryBack)
{
    addProduct(1, "LUVA", 1, "10", "3.00");
    prepare(2, "8");
    armedFault().file = &POSESTOK;
    armedFault().operation = Fault::Insert;
    armedFault().text = QStringLiteral("Disco cheio ao gravar a posição do estoque");
    const auto before = snapshot();
    const auto counts = useCounts();
    EXPECT_EQ(QCoro::waitFor(stock::GravaMovimentoEPI()), 1);
    // The cut falls right after "posição", so the expected text ends in a space: the message is
    // cut but not trimmed.
    expectOneErrorMessage(QStringLiteral("Disco cheio ao gravar a posição do estoque").left(32));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(useCounts(), counts);
}

} // namespace
