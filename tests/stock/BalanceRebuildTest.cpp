#include "OtherStationLock.h"
#include "RebuildFixture.h"

#include "stock/BalanceRebuild.h"
#include "stock/RebuildLock.h"
#include "stock/ReconstituiSaldos.h"

#include "data/FileUse.h"
#include "data/files/ACERTBAL.h"
#include "data/files/COMPRAS.h"
#include "data/files/EPI.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"

#include "platform/files/BusyText.h"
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

TEST_F(BalanceRebuildTest, ARunThatCannotWriteItsLockNamesTheBusyFileAndChangesNothing)
{
    shell::SelectionRanges::Numero1 = 1;
    shell::SelectionRanges::Data1 = day3;
    shell::SelectionRanges::Data2 = day7;
    const QStringList before = positions();
    {
        OtherStationLock other(folder());
        ASSERT_TRUE(other.held());
        QCoro::waitFor(stock::runBalanceRebuild());
    }
    EXPECT_EQ(rt::Context::current().resposta, 2);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].text, files::busyText(QStringLiteral("RECONLCK")));
    EXPECT_EQ(positions(), before);
    EXPECT_FALSE(stock::RebuildLock::busy(1, "OUTRA#9"));
}

// Another station writing when the heartbeat falls due is no takeover: the run goes
// on, and its next heartbeat refreshes the room.
TEST_F(BalanceRebuildTest, AHeartbeatDueWhileAnotherStationWritesKeepsTheRoom)
{
    int64_t now = 1000;
    stock::RebuildLock::setClock([&now] { return now; });
    stock::RebuildLock run;
    ASSERT_TRUE(run.acquire(1, "A#1"));
    now += stock::RebuildLock::heartbeatSeconds;
    {
        OtherStationLock other(folder());
        ASSERT_TRUE(other.held());
        EXPECT_TRUE(run.beat());
    }
    now += stock::RebuildLock::heartbeatSeconds;
    EXPECT_TRUE(run.beat());
    now += stock::RebuildLock::staleSeconds;
    EXPECT_TRUE(stock::RebuildLock::busy(1, "B#2")); // alive: the second heartbeat was written
    run.release();
    stock::RebuildLock::setClock({});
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

namespace {

void setCa(quint32 fil, const char *code, qint32 ca)
{
    data::FileUse::take(PRODUTO);
    auto &pro = PRODUTO.rec();
    pro.clear();
    pro.CODIGOFILIAL = fil;
    pro.CODIGOPRODUTO = code;
    ASSERT_TRUE(PRODUTO.get(pro.CHAVE_01)) << code;
    pro.CA = ca;
    EXPECT_TRUE(PRODUTO.put()) << qPrintable(files::error());
    data::FileUse::release(PRODUTO);
}

void deliver(quint16 fil, const char *code, qint32 ca, int32_t day, qint32 quantity,
             int32_t cancelledOn = 0)
{
    data::FileUse::take(EPI);
    auto &epi = EPI.rec();
    epi.clear();
    epi.CODIGOEMPRESA = 1;
    epi.MATRICULA = 7;
    epi.DATAENTREGA = day;
    epi.CA = ca;
    epi.QUANTIDADE = quantity;
    epi.CODIGOFILIAL = fil;
    epi.CODIGOPRODUTO = code;
    if (cancelledOn) {
        epi.CANCELADA = "C";
        epi.DATACANCELA = cancelledOn;
    }
    EXPECT_TRUE(EPI.add()) << qPrintable(files::error());
    data::FileUse::release(EPI);
}

} // namespace

// Deliveries leave the stock on their day (a cancelled one comes back on its cancellation
// day); an older one without its product counts where its CA names a single product, and
// is listed where it does not.
TEST_F(BalanceRebuildTest, DeliveriesCountAsExitsAndOlderOnesByTheirCa)
{
    setCa(1, "P3", 555);
    setCa(1, "ab", 777);
    setCa(2, "P1", 777);
    deliver(1, "P1", 0, day5, 2);
    deliver(1, "P1", 0, day5, 3, day7);
    deliver(0, "", 555, 80006, 1); // older: P3 alone holds CA 555
    deliver(0, "", 777, 80006, 4); // older: two products hold CA 777
    QString failure;
    ASSERT_TRUE(rebuild(&failure)) << qPrintable(failure);
    const QStringList days = positions();
    EXPECT_TRUE(days.contains("1/P1/80005 7.0000 1.00 1.00")) << qPrintable(days.join('\n'));
    EXPECT_TRUE(days.contains("1/P1/80007 12.0000 1.00 1.00")) << qPrintable(days.join('\n'));
    EXPECT_TRUE(days.contains("1/P3/80006 7.0000 0.00 0.00")) << qPrintable(days.join('\n'));
    EXPECT_EQ(stocks(), (QStringList{"12.0000", "29.0600", "77.0000", "7.0000", "50.0000"}));
    ASSERT_FALSE(recorder.messages.isEmpty());
    EXPECT_TRUE(recorder.messages.back().text.startsWith(u"Entregas de EPI não contadas"));
    EXPECT_TRUE(recorder.messages.back().text.contains(u"CA 777 entregue em"));
    EXPECT_FALSE(recorder.messages.back().text.contains(u"CA 555"));
}
