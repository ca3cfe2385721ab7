#include "StockFixture.h"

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

namespace {

constexpr int32_t rebuildBefore = 80001;
constexpr int32_t rebuildAfter = 80009;

struct RebuildItem
{
    const char *code;
    const char *quantity;
    bool cancelled = false;
};

// Room 1, period day3..day7: positions before, in and after it, cancelled documents and
// items, an exit without consumer, adjustments both ways, loose units, a lower-case code.
class BalanceRebuildTest : public StockFixture
{
protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        addProduct(1, "P1", 1, "999", "5.00", "4.00");
        addProduct(1, "ab", 12, "0", "0");
        addProduct(1, "P2", 1, "77", "0");
        addProduct(1, "P3", 1, "8", "0");
        addProduct(2, "P1", 1, "50", "0");
        addPosition(1, "P1", rebuildBefore, "10", "5.00", "4.00");
        addPosition(1, "P1", day5, "999", "1.00", "1.00"); // out of step: rebuilt
        addPosition(1, "P2", rebuildAfter, "77", "0");
        addPosition(1, "P3", day5, "8", "0"); // no movement: deleted, stock kept
        addPosition(2, "P1", day5, "50", "0");

        purchase(1, 1, day3, {{"P1", "5"}, {"P1", "100", true}, {"ab", "29.06"}, {"ab", "0.06"}});
        purchase(1, 2, day3, {{"P1", "50"}}, true);
        purchase(1, 3, day5, {{"P2", "4"}});
        purchase(1, 4, rebuildAfter, {{"P1", "7"}});
        purchase(2, 5, day5, {{"P1", "3"}});
        exitOf(1, 0, 1, day5, {{"P1", "2"}, {"ab", "0.06"}}); // no consumer
        exitOf(1, 10, 2, day7, {{"P1", "1"}});
        exitOf(1, 10, 3, rebuildBefore, {{"P1", "6"}});
        exitOf(1, 10, 4, day7, {{"P1", "9"}}, true);
        adjustment(1, "P1", day7, "E", "3");
        adjustment(1, "P1", day5, "S", "1");
        adjustment(1, "P1", rebuildAfter, "E", "40");
        ASSERT_TRUE(work.isValid());
    }

    void purchase(quint32 fil, quint32 number, int32_t day, std::vector<RebuildItem> items,
                  bool cancelled = false)
    {
        FileUse::take(COMPRAS);
        FileUse::take(MOVENTRA);
        auto &com = COMPRAS.rec();
        com.clear();
        com.CODIGOFILIAL = fil;
        com.FORNECE = 100;
        com.NUMERONOTAF = number;
        com.SERIE = "A";
        com.DATAMOVIMENTO = day;
        com.DATAEMISSAO = day;
        com.CANCELADA = cancelled ? "C" : "";
        EXPECT_TRUE(COMPRAS.add()) << qPrintable(files::error());
        for (const RebuildItem &item : items) {
            auto &move = MOVENTRA.rec();
            move.clear();
            move.CODIGOFILIAL = fil;
            move.FORNECEDOR = 100;
            move.NUMERONOTAF = number;
            move.SERIE = "A";
            move.CODIGOPRODUTO = item.code;
            move.QUANTIDADE = d(item.quantity);
            move.CANCELADA = item.cancelled ? "C" : "";
            EXPECT_TRUE(MOVENTRA.add()) << qPrintable(files::error());
        }
        FileUse::release(MOVENTRA);
        FileUse::release(COMPRAS);
    }

    void exitOf(quint32 fil, quint32 consumer, quint32 number, int32_t day,
                std::vector<RebuildItem> items, bool cancelled = false)
    {
        FileUse::take(VENDAS);
        FileUse::take(MOVVENDA);
        auto &ven = VENDAS.rec();
        ven.clear();
        ven.CODIGOFILIAL = fil;
        ven.CODIGOCLIENTE = 10;
        ven.CODIGOVENDED = consumer;
        ven.NUMERONOTAF = number;
        ven.DATAMOVIMENTO = day;
        ven.DATAEMISSAO = day;
        ven.CANCELADA = cancelled ? "C" : "";
        EXPECT_TRUE(VENDAS.add()) << qPrintable(files::error());
        for (const RebuildItem &item : items) {
            auto &movv = MOVVENDA.rec();
            movv.clear();
            movv.CODIGOFILIAL = fil;
            movv.CODIGOCLIENTE = 10;
            movv.NUMERONOTAF = number;
            movv.CODIGOPRODUTO = item.code;
            movv.QUANTIDADE = d(item.quantity);
            movv.CANCELADA = item.cancelled ? "C" : "";
            EXPECT_TRUE(MOVVENDA.add()) << qPrintable(files::error());
        }
        FileUse::release(MOVVENDA);
        FileUse::release(VENDAS);
    }

    void adjustment(quint32 fil, const char *code, int32_t day, const char *type,
                    const char *quantity)
    {
        FileUse::take(ACERTBAL);
        auto &ace = ACERTBAL.rec();
        ace.clear();
        ace.SEQUENCIA = ++m_sequence;
        ace.CODIGOFILIAL = fil;
        ace.CODIGOPRODUTO = code;
        ace.DATAMOVIMENTO = day;
        ace.TIPOMOVIMENTO = type;
        ace.QUANTIDADE = d(quantity);
        EXPECT_TRUE(ACERTBAL.add()) << qPrintable(files::error());
        FileUse::release(ACERTBAL);
    }

    // A run on the runner; `failure` gets the first message it showed.
    bool rebuild(QString *failure = nullptr, int sliceMillis = 50)
    {
        const qsizetype shown = recorder.messages.size();
        stock::BalanceRebuild run(1, day3, day7, work.path());
        run.sliceMillis = sliceMillis;
        const bool done = QCoro::waitFor(run.run());
        if (failure)
            *failure = recorder.messages.size() > shown ? recorder.messages[shown].text : QString();
        return done;
    }

    QStringList stocks()
    {
        return {product(1, "P1").stock.toString(), product(1, "ab").stock.toString(),
                product(1, "P2").stock.toString(), product(1, "P3").stock.toString(),
                product(2, "P1").stock.toString()};
    }

    // The state one clean run leaves.
    const QStringList rebuiltPositions = {
        "1/ab/80003 30.0000 0.00 0.00", "1/ab/80005 29.0600 0.00 0.00",
        "1/P1/80001 10.0000 5.00 4.00", "1/P1/80003 15.0000 5.00 4.00",
        "1/P1/80005 12.0000 5.00 4.00", "1/P1/80007 14.0000 5.00 4.00",
        "1/P2/80005 4.0000 0.00 0.00",  "1/P2/80009 77.0000 0.00 0.00",
        "2/P1/80005 50.0000 0.00 0.00"};
    const QStringList rebuiltStocks = {"14.0000", "29.0600", "77.0000", "8.0000", "50.0000"};

    QTemporaryDir work;
    quint32 m_sequence = 0;
};

} // namespace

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
    };
    const RebuildFault faults[] = {
        {&POSESTOK, Fault::Insert, "Erro atualizando Saldos-Compras: "},
        {&PRODUTO, Fault::Update, "Erro atualizando Produtos: "},
    };
    for (const RebuildFault &f : faults) {
        armedFault() = Fault{f.file, f.operation};
        QString failure;
        EXPECT_FALSE(rebuild(&failure, 0));
        EXPECT_TRUE(failure.startsWith(QString::fromLatin1(f.message))) << qPrintable(failure);
        EXPECT_TRUE(failure.contains(u"Acesso negado")) << qPrintable(failure);
        armedFault() = Fault();
        ASSERT_TRUE(rebuild(&failure)) << qPrintable(failure);
        EXPECT_EQ(positions(), rebuiltPositions) << f.message;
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
    EXPECT_EQ(positions(), rebuiltPositions);
    EXPECT_EQ(stocks(), rebuiltStocks);
}

TEST_F(BalanceRebuildTest, APeriodWithoutMovementsOnlyDeletesItsPositions)
{
    stock::BalanceRebuild run(1, 80100, 80200, work.path());
    addPosition(1, "P1", 80150, "3", "0");
    addPosition(1, "ZZZZZZZZZZZZZZZ~", 80150, "3", "0"); // sorts after the old bound
    ASSERT_TRUE(QCoro::waitFor(run.run()));
    EXPECT_FALSE(positions().join(',').contains(u"/80150"));
    EXPECT_EQ(product(1, "P1").stock, d("999"));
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
