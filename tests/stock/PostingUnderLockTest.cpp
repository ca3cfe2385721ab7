#include "MovementFixture.h"
#include "OtherStationLock.h"

#include "stock/PurchasePostings.h"

#include "data/files/COMPRAS.h"
#include "data/files/MOVENTRA.h"
#include "data/files/PRODUTO.h"
#include "platform/files/BusyText.h"
#include "platform/files/LockWaitLimit.h"

using namespace data;

namespace {

class PostingUnderLockTest : public MovementFixture
{
};

// Another station holding the whole data file (its commit under way, or stuck): a posting
// waits its lock time-out of 2 seconds in all, the opening of its files included, then
// says the file is busy and writes nothing. The wait is what the posting asked to sleep,
// whatever the machine's load made of it.
TEST_F(PostingUnderLockTest, APostingWaitsItsTwoSecondsInAllThenSaysTheFileIsBusy)
{
    addProduct(1, "P1", 12, "10", "5.00", "4.00");
    addPosition(1, "P1", day3, "10", "5.00", "4.00");
    ASSERT_EQ(newPurchase(1, day7), 0);
    hold(MOVENTRA);
    auto &com = COMPRAS.rec();
    auto &move = MOVENTRA.rec();
    move.clear();
    move.CODIGOFILIAL = static_cast<quint16>(com.CODIGOFILIAL);
    move.FORNECEDOR = static_cast<quint32>(com.FORNECE);
    move.NUMERONOTAF = static_cast<quint32>(com.NUMERONOTAF);
    move.SERIE = com.SERIE.text();
    move.CODIGOPRODUTO = u"P1"_qs;
    move.QUANTIDADE = d("5");
    move.PRECOCUSTO = d("8");
    move.VALORTOTAL = d("40");
    readProduct(1, u"P1"_qs);
    const QStringList before = positions();

    OtherStationLock other(folder(), OtherStationLock::Kind::Committing);
    ASSERT_TRUE(other.held());
    const qint64 asked = files::lockWaitAsked();
    EXPECT_EQ(QCoro::waitFor(stock::GravaCompraItem(1)), 1);
    const qint64 waited = files::lockWaitAsked() - asked;
    EXPECT_GT(waited, 0);
    EXPECT_LE(waited, 2000) << "waited " << waited << " ms for the lock";
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_TRUE(recorder.messages.front().text.contains(u"está em uso por outra estação"_qs))
        << qPrintable(recorder.messages.front().text);
    other.release();
    EXPECT_EQ(positions(), before);
}

} // namespace
