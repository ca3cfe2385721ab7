/*
 * Posts purchases and an employee delivery while a rebuild lock is held in another station's name,
 * and checks that they are refused with the busy message and leave the stock alone. The lock reads
 * its time from the fixture's clock, so a test ages a run by moving that clock instead of waiting.
 * Once the lock is released or stale, the same postings must go through.
 */
#include "MovementFixture.h"

#include "stock/DeliveryPostings.h"
#include "stock/RebuildLock.h"

#include "data/files/EPI.h"
#include "data/files/PRODUTO.h"

#include <QCoro/QCoroTask>

using namespace data;

namespace {

// Another station rebuilds a room's balances while this one posts.
class RebuildLockPostingTest : public MovementFixture
{
protected:
    void SetUp() override
    {
        MovementFixture::SetUp();
        stock::RebuildLock::setClock([this] { return now; });
        addProduct(1, "P1", 1, "10", "1.00");
    }
    void TearDown() override
    {
        // The clock is shared by all locks and its lambda captures this fixture, so it is cleared
        // before the fixture goes away.
        stock::RebuildLock::setClock({});
        MovementFixture::TearDown();
    }

    int64_t now = 1000;
};

TEST_F(RebuildLockPostingTest, APostingToARoomBeingRebuiltIsRefusedUntilTheRunIsGone)
{
    struct LockedRoomCase
    {
        quint32 lockedRoom;
        int64_t age; // seconds since the run's last heartbeat
        bool refused;
    };
    // The limit itself still counts as alive: a heartbeat exactly staleSeconds old refuses the
    // posting, one second more lets it in.
    const LockedRoomCase cases[] = {
        {1, 0, true},
        {1, stock::RebuildLock::staleSeconds, true},
        {2, 0, false},                                    // another room
        {1, stock::RebuildLock::staleSeconds + 1, false}, // a dead station's run
    };
    ASSERT_EQ(newPurchase(1, day3), 0);
    qsizetype items = 0;
    for (const LockedRoomCase &c : cases) {
        stock::RebuildLock run;
        ASSERT_TRUE(run.acquire(c.lockedRoom, QStringLiteral("OUTRA#9")));
        // Moved after acquire, which took its time from the old value, so the heartbeat is now
        // c.age seconds old.
        now += c.age;
        recorder.messages.clear();
        const int result = newPurchaseItem(QStringLiteral("P1"), "1", "1.00", "1.00");
        if (c.refused) {
            EXPECT_EQ(result, 1) << c.age;
            ASSERT_EQ(recorder.messages.size(), 1);
            EXPECT_EQ(recorder.messages[0].text, stock::RebuildLock::busyMessage());
        } else {
            EXPECT_EQ(result, 0) << c.lockedRoom;
            EXPECT_TRUE(recorder.messages.isEmpty());
            ++items;
        }
        EXPECT_EQ(purchaseItems().size(), items) << c.lockedRoom << ' ' << c.age;
        // Each accepted item adds 1 to the opening 10: the stock stays at 10 through both
        // refusals, then becomes 11 and 12.
        EXPECT_EQ(product(1, "P1").stock, d("10") + rt::Decimal(int(items)));
        run.release();
    }
}

TEST_F(RebuildLockPostingTest, ADeliveryFromARoomBeingRebuiltIsRefused)
{
    stock::RebuildLock run;
    ASSERT_TRUE(run.acquire(1, QStringLiteral("OUTRA#9")));
    hold(EPI);
    auto &epi = EPI.rec();
    epi.clear();
    epi.CODIGOEMPRESA = 10;
    epi.MATRICULA = 1;
    epi.DATAENTREGA = day7;
    epi.QUANTIDADE = 2;
    readProduct(1, "P1");
    // Set in the record buffer but not stored: 10 less the 2 delivered. The file must still say 10
    // after the refusal.
    PRODUTO.rec().ESTOQUEATUAL = d("8");
    EXPECT_EQ(QCoro::waitFor(stock::GravaMovimentoEPI()), 1);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].text, stock::RebuildLock::busyMessage());
    EXPECT_EQ(product(1, "P1").stock, d("10"));

    run.release();
    // No record is filled again between the two calls; the released lock is what lets the 8 be
    // stored.
    EXPECT_EQ(QCoro::waitFor(stock::GravaMovimentoEPI()), 0);
    EXPECT_EQ(product(1, "P1").stock, d("8"));
}

} // namespace
