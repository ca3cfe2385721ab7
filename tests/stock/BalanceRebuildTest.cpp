#include "OtherStationLock.h"
#include "RebuildFixture.h"

#include "stock/BalanceRebuild.h"
#include "stock/RebuildLock.h"
#include "stock/RebuildWorkFolder.h"
#include "stock/ReconstituiSaldos.h"

#include "data/FileUse.h"
#include "data/audit/AuditCompression.h"
#include "data/audit/SaveAuditFile.h"
#include "data/files/ACERTBAL.h"
#include "data/files/Audit.h"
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
#include "platform/rt/OwnedTempFolder.h"
#include "platform/rt/PrivateTempFolder.h"
#include "shell/ProgramGlobals.h"
#include "shell/run/IndexWindow.h"
#include "shell/run/RunProcess.h"

#include <QCoro/QCoroTask>

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    // One change entry per product whose stock or average changes (P1, ab).
    EXPECT_EQ(auditEntries() - auditBefore, 2);
}

// Each entry the run writes holds the product as the run left it.
TEST_F(BalanceRebuildTest, EachAuditEntryHoldsTheProductAsWritten)
{
    const int before = auditEntries();
    ASSERT_TRUE(rebuild());
    const QStringList products =
        dump(PRODUTO, [] { return QString::fromLatin1(PRODUTO.record().image().toHex()); });
    const QStringList entries =
        dump(Audit, [] {
            const auto &aud = Audit.rec();
            const auto image = inflateAuditImage(aud.STOREDRECORD.bytes(), auditRecordLimit);
            return aud.OPERATION.text() + u' ' + aud.FILENAME.clipped() + u' ' +
                   QString::fromLatin1(image.value_or("?").toHex());
        }).mid(before);
    ASSERT_EQ(entries.size(), 2);
    for (const QString &entry : entries) {
        EXPECT_TRUE(entry.startsWith(u"AL PRODUTO ")) << qPrintable(entry);
        EXPECT_TRUE(products.contains(entry.section(u' ', 2))) << qPrintable(entry);
    }
}

TEST_F(BalanceRebuildTest, ASecondRunChangesNothing)
{
    ASSERT_TRUE(rebuild());
    ASSERT_TRUE(rebuild(nullptr, 0)); // also in slices of one batch
    EXPECT_EQ(positions(), rebuiltPositions);
    EXPECT_EQ(stocks(), rebuiltStocks);
}

// A code typed in another case is the same product: its rows count in the product's
// days wherever they fall among those of the code as registered, and nothing is written
// under the other spelling.
TEST_F(BalanceRebuildTest, RowsOfACodeInAnotherCaseCountForTheSameProduct)
{
    exitOf(1, 10, 5, day5, {{"AB", "0.06"}});
    exitOf(1, 10, 6, day7, {{"Ab", "1"}, {"ab", "1"}});
    ASSERT_TRUE(rebuild());
    QStringList expected = rebuiltPositions;
    expected.replace(1, "1/ab/80005 29.0000 0.00 0.00");
    expected.insert(2, "1/ab/80007 27.0000 0.00 0.00");
    EXPECT_EQ(positions(), expected);
    EXPECT_EQ(product(1, "ab").stock.toString(), u"27.0000");
    EXPECT_EQ(stocks().mid(2), rebuiltStocks.mid(2));
}

// A failed write stops the run with a message naming the file and the error: the product
// being written stays as it was, those before it stay rebuilt.
TEST_F(BalanceRebuildTest, AFailedWriteStopsTheRunAndLeavesItsProductAsItWas)
{
    struct RebuildFault
    {
        files::DataFile *file;
        Fault::Operation operation;
        const char *message;
    };
    const RebuildFault faults[] = {
        {&POSESTOK, Fault::Insert, "Erro gravando POSESTOK (produto ab): Acesso negado"},
        {&PRODUTO, Fault::Update, "Erro gravando PRODUTO (produto ab): Acesso negado"},
    };
    const QStringList before = positions();
    const QStringList stocksBefore = stocks();
    for (const RebuildFault &f : faults) {
        armedFault() = Fault{f.file, f.operation};
        QString failure;
        EXPECT_FALSE(rebuild(&failure, 0));
        EXPECT_EQ(failure, QString::fromUtf8(f.message));
        EXPECT_EQ(positions(), before) << f.message; // ab, the first product, failed
        EXPECT_EQ(stocks(), stocksBefore) << f.message;
        armedFault() = Fault();
    }
    // P1 fails: ab, before it, stays rebuilt.
    {
        stock::BalanceRebuild run(1, day3, day7, work.path());
        run.productWritten = [](const QString &code) {
            if (code == u"ab")
                armedFault() = Fault{&PRODUTO, Fault::Update};
        };
        EXPECT_FALSE(QCoro::waitFor(run.run()));
    }
    armedFault() = Fault();
    EXPECT_EQ(stocks()[0], stocksBefore[0]);  // P1 as it was
    EXPECT_EQ(stocks()[1], rebuiltStocks[1]); // ab rebuilt
    EXPECT_TRUE(positions().contains("1/P1/80005 999.0000 1.00 1.00"));
    QString failure;
    ASSERT_TRUE(rebuild(&failure)) << qPrintable(failure);
    EXPECT_EQ(positions(), rebuiltPositions);
    EXPECT_EQ(stocks(), rebuiltStocks);
}

TEST_F(BalanceRebuildTest, AStepLeftHalfwayIsRepairedByTheNextRun)
{
    // A run that died after gathering, before writing the days: nothing is lost.
    const QStringList before = positions();
    {
        stock::BalanceRebuild run(1, day3, day7, work.path());
        ASSERT_TRUE(QCoro::waitFor(run.collectPurchases()));
        ASSERT_TRUE(QCoro::waitFor(run.collectExits()));
    }
    EXPECT_EQ(positions(), before);
    ASSERT_TRUE(rebuild());
    EXPECT_EQ(positions(), rebuiltPositions);
    EXPECT_EQ(stocks(), rebuiltStocks);
}

// A position no movement explains goes; the stock follows the latest position left, and
// a product left with none keeps its stock, listed.
TEST_F(BalanceRebuildTest, APeriodWithoutMovementsLosesThePositionsNothingExplains)
{
    stock::BalanceRebuild run(1, 80100, 80200, work.path());
    addPosition(1, "P1", 80150, "3", "2.00", "2.50");
    addPosition(1, "ZZZZZZZZZZZZZZZ~", 80150, "3", "0"); // sorts after the old bound
    const QStringList before = positions();
    ASSERT_TRUE(QCoro::waitFor(run.run()));
    QStringList expected = before;
    expected.removeAll("1/P1/80150 3.0000 2.00 2.50");
    expected.removeAll("1/ZZZZZZZZZZZZZZZ/80150 3.0000 0.00 0.00");
    EXPECT_EQ(positions(), expected);
    EXPECT_EQ(product(1, "P1").stock, d("999")); // its latest position, 80005, holds 999
}

// Stock no position, opening or movement explains is kept, listed, and taken as the
// start of the product's first day at its stored average; never zeroed.
TEST_F(BalanceRebuildTest, StockNoMovementExplainsIsKeptAndListed)
{
    addProduct(1, "P4", 1, "20", "2.00");
    purchase(1, 30, day5, {{"P4", "5", false, "3.00"}});
    QString failure;
    ASSERT_TRUE(rebuild(&failure)) << qPrintable(failure);
    // 15 unexplained at 2,00 + 5 at 3,00: 20 at 45 / 20 = 2,25; the purchase raises the
    // cost price from the product's 0,00 to 3,00.
    EXPECT_TRUE(positions().contains("1/P4/80005 20.0000 2.25 3.00"))
        << qPrintable(positions().join(u'\n'));
    EXPECT_EQ(product(1, "P4").stock, d("20"));
    ASSERT_FALSE(recorder.messages.isEmpty());
    EXPECT_EQ(recorder.messages.back().text,
              QStringLiteral("Produtos com estoque sem posição de abertura que os movimentos "
                             "não explicam; o estoque foi mantido numa abertura em "
                             "01/01/1801:\nP4 (estoque 20.0000, "
                             "movimentos 5.0000)"));
    ASSERT_TRUE(rebuild(&failure)) << qPrintable(failure); // the same again
    EXPECT_TRUE(positions().contains("1/P4/80005 20.0000 2.25 3.00"));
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

    changeProductElsewhere(1, "ab", "0");
    armedFault() = Fault{&PRODUTO, Fault::Update};
    QCoro::waitFor(stock::runBalanceRebuild());
    EXPECT_EQ(rt::Context::current().resposta, 2);
    ASSERT_EQ(recorder.messages.size(), 2);
    EXPECT_EQ(recorder.messages[0].text,
              QStringLiteral("Erro gravando PRODUTO (produto ab): Acesso negado"));
    EXPECT_EQ(recorder.messages[1].text,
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
    // 15 at 3,33 with the day's − 2 − 1 at 0: 12 at 49,95 / 12 = 4,16, then 5 delivered at
    // it: 7 at 4,16; the day's − 1 + 3 at 0: 9 at 29,12 / 9 = 3,24, then 3 come back at it:
    // 12 at 3,24.
    EXPECT_TRUE(days.contains("1/P1/80005 7.0000 4.16 4.00")) << qPrintable(days.join('\n'));
    EXPECT_TRUE(days.contains("1/P1/80007 12.0000 3.24 4.00")) << qPrintable(days.join('\n'));
    EXPECT_TRUE(days.contains("1/P3/80006 7.0000 0.00 0.00")) << qPrintable(days.join('\n'));
    EXPECT_EQ(stocks(), (QStringList{"12.0000", "29.0600", "77.0000", "7.0000", "50.0000"}));
    ASSERT_FALSE(recorder.messages.isEmpty());
    EXPECT_TRUE(recorder.messages.back().text.startsWith(u"Entregas de EPI não contadas"));
    EXPECT_TRUE(recorder.messages.back().text.contains(u"CA 777 entregue em"));
    EXPECT_FALSE(recorder.messages.back().text.contains(u"CA 555"));
}

// A step whose last slice cannot commit (a full disk) stops the run: nothing of the
// step stays, no later step runs, the run is not done, and a run after it ends clean.
TEST_F(BalanceRebuildTest, AStepWhoseLastSliceCannotCommitStopsTheRunWithNothingChanged)
{
    // (the fixture delivers nothing: that step has no slice)
    const char *steps[] = {"ReconstituiEntradas",  "ReconstituiSaidas",   "ReconstituiAcertos",
                           "ReconstituiAberturas", "ReconstituiPosicoes", "ConsolidaSaldos"};
    const QStringList before = positions();
    const QStringList stocksBefore = stocks();
    for (const char *step : steps) {
        const QString name = QString::fromLatin1(step);
        shell::run::sliceCommitFault = [&name](const shell::run::ProcessDeclaration &process) {
            if (process.name != name)
                return false;
            files::setError(files::FileSystemError, QStringLiteral("disco cheio"));
            return true;
        };
        QString failure;
        EXPECT_FALSE(rebuild(&failure, 60000)) << step; // each step in one slice
        shell::run::sliceCommitFault = {};
        EXPECT_TRUE(failure.startsWith(u"Erro ao gravar: ")) << step << qPrintable(failure);
        EXPECT_TRUE(failure.contains(u": disco cheio|")) << step << qPrintable(failure);
        EXPECT_EQ(positions(), before) << step;
        EXPECT_EQ(stocks(), stocksBefore) << step;
    }
    ASSERT_TRUE(rebuild());
    EXPECT_EQ(positions(), rebuiltPositions);
    EXPECT_EQ(stocks(), rebuiltStocks);
}

// The work file cannot be indexed (a full temporary folder): the rebuild stops before it
// writes a product, names the cause, says it must run again, never ends as done and
// changes no position, stock or average; with the index built the same run rebuilds.
TEST_F(BalanceRebuildTest, AWorkFileThatCannotBeIndexedStopsTheRunWithNothingChanged)
{
    const auto averages = [this] {
        QStringList out;
        for (const auto &[fil, code] :
             {std::pair{1u, "P1"}, {1u, "ab"}, {1u, "P2"}, {1u, "P3"}, {2u, "P1"}})
            out << product(fil, QString::fromLatin1(code)).average.toString();
        return out;
    };
    const QStringList before = positions();
    const QStringList stocksBefore = stocks();
    const QStringList averagesBefore = averages();
    QStringList asked; // the steps that build an index
    shell::run::indexBuildFault = [&asked](const QString &run) {
        asked << run;
        files::setError(files::FileSystemError, QStringLiteral("Disco ou pasta temporária cheio"));
        return true;
    };
    shell::SelectionRanges::Numero1 = 1;
    shell::SelectionRanges::Data1 = day3;
    shell::SelectionRanges::Data2 = day7;
    QCoro::waitFor(stock::runBalanceRebuild());
    shell::run::indexBuildFault = {};
    EXPECT_EQ(asked, QStringList{QStringLiteral("ConsolidaSaldos")});
    EXPECT_EQ(rt::Context::current().resposta, 2);
    ASSERT_EQ(recorder.messages.size(), 2);
    EXPECT_EQ(recorder.messages[0].text,
              QStringLiteral("Não foi possível classificar o arquivo WORK_3: Disco ou pasta "
                             "temporária cheio.|O processo foi interrompido: é preciso "
                             "processá-lo novamente."));
    EXPECT_EQ(recorder.messages[1].text,
              QStringLiteral("Reconstituição interrompida: processe-a novamente."));
    EXPECT_EQ(positions(), before);
    EXPECT_EQ(stocks(), stocksBefore);
    EXPECT_EQ(averages(), averagesBefore);

    QCoro::waitFor(stock::runBalanceRebuild());
    EXPECT_EQ(rt::Context::current().resposta, 1);
    EXPECT_EQ(recorder.messages.size(), 2);
    EXPECT_EQ(positions(), rebuiltPositions);
    EXPECT_EQ(stocks(), rebuiltStocks);
}

// The work folder cannot be written, from the start or from the middle of a step: the run
// says so, is not done, and changes nothing.
TEST_F(BalanceRebuildTest, AnUnwritableWorkFolderStopsTheRunWithNothingChanged)
{
    const QStringList before = positions();
    const QStringList stocksBefore = stocks();
    QTemporaryDir place;
    const QString blocked = place.filePath(QStringLiteral("arquivo"));
    {
        QFile file(blocked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)); // a file where a folder is needed
    }
    {
        stock::BalanceRebuild run(1, day3, day7, blocked + QStringLiteral("/work"));
        EXPECT_FALSE(QCoro::waitFor(run.run()));
    }
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_TRUE(recorder.messages[0].text.startsWith(u"WORK_3: "))
        << qPrintable(recorder.messages[0].text);

    // Gone while the exits are gathered: the folder turns into a file.
    const QString folder = place.filePath(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        stock::BalanceRebuild run(1, day3, day7, folder);
        run.sliceMillis = 0;
        int slices = 0;
        run.heartbeat = [&] {
            if (++slices == 2) {
                EXPECT_TRUE(QDir().rename(folder, folder + QStringLiteral("-fora")));
                QFile file(folder);
                EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            }
            return true;
        };
        EXPECT_FALSE(QCoro::waitFor(run.run()));
    }
    ASSERT_EQ(recorder.messages.size(), 2);
    EXPECT_FALSE(recorder.messages[1].text.isEmpty());
    EXPECT_EQ(positions(), before);
    EXPECT_EQ(stocks(), stocksBefore);
    ASSERT_TRUE(rebuild());
    EXPECT_EQ(positions(), rebuiltPositions);
}

// The next rebuild removes the work folder of a run whose process is gone (its lock file
// held by nobody), and never one whose owner still holds it: not even the folder of the
// run whose stale room lock it takes over, which may only be stopped for a while.
TEST_F(BalanceRebuildTest, TheWorkFoldersOfADeadRunGoAndThoseOfALiveOneStay)
{
    QTemporaryDir temp;
    const QByteArray savedTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toUtf8());
    int64_t now = 1000;
    stock::RebuildLock::setClock([&now] { return now; });
    QString error;
    const QString own = rt::PrivateTempFolder::path(error);
    ASSERT_FALSE(own.isEmpty()) << qPrintable(error);
    const QString dead = QDir(own).filePath(stock::rebuildWorkPrefix() + QStringLiteral("morta1"));
    ASSERT_TRUE(QDir().mkpath(dead));
    for (const QString &name : {rt::OwnedTempFolder::lockFileName(), QStringLiteral("WORK_3")})
        EXPECT_TRUE(QFile(QDir(dead).filePath(name)).open(QIODevice::WriteOnly));
    auto stale = std::make_unique<rt::OwnedTempFolder>(stock::rebuildWorkPrefix());
    auto live = std::make_unique<rt::OwnedTempFolder>(stock::rebuildWorkPrefix());
    ASSERT_TRUE(stale->isValid() && live->isValid());
    {
        stock::RebuildLock staleRun, liveRun;
        ASSERT_TRUE(staleRun.acquire(1, QStringLiteral("PARADA#1")));
        ASSERT_TRUE(liveRun.acquire(2, QStringLiteral("VIVA#2")));
        now += stock::RebuildLock::staleSeconds + 1;
        ASSERT_TRUE(liveRun.beat());
        shell::SelectionRanges::Numero1 = 1;
        shell::SelectionRanges::Data1 = day3;
        shell::SelectionRanges::Data2 = day7;
        QCoro::waitFor(stock::runBalanceRebuild());
        EXPECT_EQ(rt::Context::current().resposta, 1);
        EXPECT_FALSE(QFileInfo::exists(dead));
        EXPECT_TRUE(QDir(stale->path()).exists());
        EXPECT_TRUE(QDir(live->path()).exists());
        // Its own folders go at its end.
        EXPECT_EQ(QDir(own).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
        liveRun.release();
    }
    stale.reset();
    live.reset();
    EXPECT_EQ(QDir(own).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    stock::RebuildLock::setClock({});
    qputenv("TMPDIR", savedTemp);
}
