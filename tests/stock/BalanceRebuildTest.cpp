#include "RebuildFixture.h"

#include "stock/BalanceRebuild.h"
#include "stock/RebuildLock.h"
#include "stock/ReconstituiSaldos.h"

#include "data/FileUse.h"
#include "data/files/ACERTBAL.h"
#include "data/files/COMPRAS.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"

#include "platform/files/FileErrors.h"
#include "platform/rt/Context.h"
#include "shell/ProgramGlobals.h"

#include <QCoro/QCoroTask>

#include <QTemporaryDir>

using namespace data;

using BalanceRebuildTest = RebuildFixture;

TEST_F(BalanceRebuildTest, RebuildsTheRoomsDaysAndStocksFromItsMovements)
{
    const int auditBefore = auditEntries();
    QString failure;
    ASSERT_TRUE(rebuild(&failure)) << qPrintable(failure);
    EXPECT_EQ(positions(), rebuiltPositions);
    EXPECT_EQ(stocks(), rebuiltStocks);
    // One change entry per rebuilt day of each product whose stock it sets (P1 3, ab 2).
    EXPECT_EQ(auditEntries() - auditBefore, 5);
}

TEST_F(BalanceRebuildTest, ASecondRunChangesNothing)
{
    ASSERT_TRUE(rebuild());
    ASSERT_TRUE(rebuild(nullptr, 0)); // also in slices of one batch
    EXPECT_EQ(positions(), rebuiltPositions);
    EXPECT_EQ(stocks(), rebuiltStocks);
}

TEST_F(BalanceRebuildTest, AFailedRowStopsTheRunAndARunAfterItEqualsACleanOne)
{
    struct RebuildFault
    {
        files::DataFile *file;
        Fault::Operation operation;
        const char *message;
        const QStringList &positionsAfter;
    };
    const RebuildFault faults[] = {
        {&POSESTOK, Fault::Insert, "Erro atualizando Saldos-Compras: ", rebuiltAfterLostPositions},
        // the positions as the first fault left them
        {&PRODUTO, Fault::Update, "Erro atualizando Produtos: ", rebuiltAfterLostPositions},
    };
    for (const RebuildFault &f : faults) {
        armedFault() = Fault{f.file, f.operation};
        QString failure;
        EXPECT_FALSE(rebuild(&failure, 0));
        EXPECT_TRUE(failure.startsWith(QString::fromLatin1(f.message))) << qPrintable(failure);
        EXPECT_TRUE(failure.contains(u"Acesso negado")) << qPrintable(failure);
        armedFault() = Fault();
        ASSERT_TRUE(rebuild(&failure)) << qPrintable(failure);
        EXPECT_EQ(positions(), f.positionsAfter) << f.message;
        EXPECT_EQ(stocks(), rebuiltStocks) << f.message;
    }
}

TEST_F(BalanceRebuildTest, AStepLeftHalfwayIsRepairedByTheNextRun)
{
    // A run that died after deleting and gathering, before writing the days.
    {
        stock::BalanceRebuild run(1, day3, day7, work.path());
        ASSERT_TRUE(QCoro::waitFor(run.deletePositions()));
        ASSERT_TRUE(QCoro::waitFor(run.collectPurchases()));
        ASSERT_TRUE(QCoro::waitFor(run.collectExits()));
    }
    EXPECT_FALSE(positions().contains("1/P1/80005 999.0000 1.00 1.00"));
    ASSERT_TRUE(rebuild());
    EXPECT_EQ(positions(), rebuiltAfterLostPositions);
    EXPECT_EQ(stocks(), rebuiltStocks);
}

// A position no movement explains is an opening: kept as it was, the stock taken from it.
TEST_F(BalanceRebuildTest, APeriodWithoutMovementsKeepsItsPositionsAsOpenings)
{
    stock::BalanceRebuild run(1, 80100, 80200, work.path());
    addPosition(1, "P1", 80150, "3", "2.00", "2.50");
    addPosition(1, "ZZZZZZZZZZZZZZZ~", 80150, "3", "0"); // sorts after the old bound
    const QStringList before = positions();
    ASSERT_TRUE(QCoro::waitFor(run.run()));
    EXPECT_EQ(positions(), before);
    EXPECT_EQ(product(1, "P1").stock, d("3"));
}

TEST_F(BalanceRebuildTest, TheRunTakesTheSelectionAndSaysWhenItMustRunAgain)
{
    shell::SelectionRanges::Numero1 = 1;
    shell::SelectionRanges::Data1 = day3;
    shell::SelectionRanges::Data2 = day7;
    QCoro::waitFor(stock::runBalanceRebuild());
    EXPECT_EQ(rt::Context::current().resposta, 1);
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_EQ(positions(), rebuiltPositions);
    EXPECT_EQ(stocks(), rebuiltStocks);

    armedFault() = Fault{&PRODUTO, Fault::Update};
    QCoro::waitFor(stock::runBalanceRebuild());
    EXPECT_EQ(rt::Context::current().resposta, 2);
    // Each failed product says so once and the others go on (ab, P1).
    ASSERT_EQ(recorder.messages.size(), 3);
    EXPECT_EQ(recorder.messages[0].text,
              QStringLiteral("Erro atualizando Produtos: Acesso negado"));
    EXPECT_EQ(recorder.messages[1].text, recorder.messages[0].text);
    EXPECT_EQ(recorder.messages[2].text,
              QStringLiteral("Reconstituição interrompida: processe-a novamente."));
}

TEST_F(BalanceRebuildTest, TheRunLockKeepsOtherStationsOutWhileItsHeartbeatLives)
{
    int64_t now = 1000;
    stock::RebuildLock::setClock([&now] { return now; });
    stock::RebuildLock a;
    ASSERT_TRUE(a.acquire(1, "A#1")) << qPrintable(a.error());
    EXPECT_TRUE(stock::RebuildLock::busy(1, "B#2"));
    EXPECT_FALSE(stock::RebuildLock::busy(1, "A#1"));
    EXPECT_FALSE(stock::RebuildLock::busy(2, "B#2")); // another room is free

    stock::RebuildLock b;
    EXPECT_FALSE(b.acquire(1, "B#2"));
    EXPECT_EQ(b.error(), stock::RebuildLock::busyMessage());
    now += 25;
    EXPECT_TRUE(a.beat()); // refreshed: still A's at 1050
    now += 25;
    EXPECT_FALSE(b.acquire(1, "B#2"));

    // A dies: once its heartbeat is stale the room is taken over, and A learns it.
    now += stock::RebuildLock::staleSeconds + 1;
    EXPECT_FALSE(stock::RebuildLock::busy(1, "B#2"));
    ASSERT_TRUE(b.acquire(1, "B#2"));
    now += stock::RebuildLock::heartbeatSeconds;
    EXPECT_FALSE(a.beat());
    a.release(); // leaves B's row alone
    EXPECT_TRUE(stock::RebuildLock::busy(1, "A#1"));
    b.release();
    EXPECT_FALSE(stock::RebuildLock::busy(1, "A#1"));
    stock::RebuildLock::setClock({});
}

TEST_F(BalanceRebuildTest, ARunRefusedByAnotherStationsLockChangesNothing)
{
    stock::RebuildLock other;
    ASSERT_TRUE(other.acquire(1, "OUTRA#9"));
    shell::SelectionRanges::Numero1 = 1;
    shell::SelectionRanges::Data1 = day3;
    shell::SelectionRanges::Data2 = day7;
    const QStringList before = positions();
    QCoro::waitFor(stock::runBalanceRebuild());
    EXPECT_EQ(rt::Context::current().resposta, 2);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].text, stock::RebuildLock::busyMessage());
    EXPECT_EQ(positions(), before);

    // A run of the same station after the other's release goes through.
    other.release();
    QCoro::waitFor(stock::runBalanceRebuild());
    EXPECT_EQ(positions(), rebuiltPositions);
    EXPECT_FALSE(stock::RebuildLock::busy(1, "OUTRA#9")); // released at its end
}

TEST_F(BalanceRebuildTest, ARunWhoseLockWasTakenOverStops)
{
    stock::BalanceRebuild run(1, day3, day7, work.path());
    run.heartbeat = [] { return false; };
    EXPECT_FALSE(QCoro::waitFor(run.run()));
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].text, stock::RebuildLock::busyMessage());
    EXPECT_TRUE(positions().contains("1/P1/80005 999.0000 1.00 1.00")); // nothing deleted
}
