/*
 * Checks that a balance rebuild can be killed and run again, by starting this same test program as
 * a child process on copies of a data folder. The child points the data files at the copy,
 * rebuilds when told to, may raise SIGKILL on itself at a counted slice or product, and otherwise
 * ends by writing a text dump of positions and products. The parent steers it through environment
 * variables and reads the dump back from a file in the copy. One dump without a rebuild and one
 * after a clean rebuild are the references for what a killed run leaves.
 */
#include "Patience.h"
#include "RebuildFixture.h"

#include "stock/BalanceRebuild.h"

#include "data/FileUse.h"
#include "data/audit/AuditIdentity.h"
#include "data/files/ABERTURA.h"
#include "data/files/ACERTBAL.h"
#include "data/files/Audit.h"
#include "data/files/CANCELA1.h"
#include "data/files/COMPRAS.h"
#include "data/files/EPI.h"
#include "data/files/FILIAIS.h"
#include "data/files/LASTLANC.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"
#include "data/triggers/FileTriggers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <csignal>

using namespace data;

namespace {

// Every position (with its day's sums) and every product, one line each, keyed by
// "room/product" so that a product's lines can be told apart.
QStringList dumpFolder()
{
    QStringList out;
    FileUse::take(POSESTOK);
    auto &pose = POSESTOK.rec();
    POSESTOK.setKeyOrder(pose.CHAVEPRODUTO);
    while (POSESTOK.next())
        out << QStringLiteral("%1/%2 P %3 %4 %5 %6 | %7 %8 %9 %10 %11")
                   .arg(pose.CODIGOFILIAL)
                   .arg(pose.CODIGOPRODUTO.clipped().toUpper())
                   .arg(pose.ULTIMAATUALIZACAO)
                   .arg(pose.SALDO.value().toString(), pose.PRECOCUSTOMEDIO.value().toString(),
                        pose.PRECOCUSTO.value().toString(), pose.ENTRADAS.value().toString(),
                        pose.SAIDAS.value().toString(), pose.SAIDASMEDIO.value().toString(),
                        pose.VALORENTRADAS.value().toString(), pose.VALORSAIDAS.value().toString());
    FileUse::release(POSESTOK);
    FileUse::take(PRODUTO);
    auto &pro = PRODUTO.rec();
    PRODUTO.setKeyOrder(pro.CHAVE_01);
    while (PRODUTO.next())
        out << QStringLiteral("%1/%2 S %3 %4")
                   .arg(pro.CODIGOFILIAL)
                   .arg(pro.CODIGOPRODUTO.clipped().toUpper())
                   .arg(pro.ESTOQUEATUAL.value().toString(),
                        pro.PRECOCUSTOMEDIO.value().toString());
    FileUse::release(PRODUTO);
    // Sorted as text, so two folders with the same records give equal dumps whatever order the
    // files were read in.
    out.sort();
    return out;
}

// The dump's lines by product.
QMap<QString, QStringList> byProduct(const QStringList &dump)
{
    QMap<QString, QStringList> out;
    for (const QString &line : dump)
        out[line.section(u' ', 0, 0)] << line;
    return out;
}

} // namespace

// The worker: this same program, started by the test below on a copy of its folder. It
// rebuilds room 1 in slices of one batch and, when told, kills itself before slice K
// or once product N is written inside its (uncommitted) transaction; then it dumps.
TEST(RebuildWorker, RebuildsAndDumpsTheFolder)
{
    const QString folder = qEnvironmentVariable("TREV_REBUILD_WORKER_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as a worker of the rebuild kill test";
    // Done before any record is read, so that the rebuild and the dump both work on the copy named
    // by the parent.
    for (auto *file : rebuildFolderFiles())
        file->setName(QDir(folder).filePath(file->label()));
    installFileTriggers();
    AuditIdentity::setUserSource([] { return 3; });
    AuditIdentity::setStationSource([] { return QStringLiteral("ESTACAO-2"); });
    WarningRecorder recorder; // a message must not wait for a user
    rt::Context context;
    rt::ContextScope scope(context);
    // An unset variable also reads as 0, and then the folder is dumped as it stands.
    if (qEnvironmentVariableIntValue("TREV_REBUILD_WORKER_RUN") != 0) {
        // 0 (or unset) means no kill: the counters below are raised before they are compared, so
        // they start at 1 and never equal 0.
        const int killAtSlice = qEnvironmentVariableIntValue("TREV_REBUILD_KILL_AT_SLICE");
        const int killAtProduct = qEnvironmentVariableIntValue("TREV_REBUILD_KILL_AT_PRODUCT");
        // The work folder lies inside the copy under a random name. A killed run cannot remove its
        // own, and the next run on the same copy gets another name.
        QTemporaryDir work(QDir(folder).filePath(QStringLiteral("work-XXXXXX")));
        stock::BalanceRebuild run(1, day3, day7, work.path());
        run.sliceMillis = 0;
        int slices = 0;
        int products = 0;
        run.heartbeat = [&] {
            // SIGKILL cannot be caught, so no destructor runs and nothing is rolled back or
            // flushed by this process on its way out.
            if (++slices == killAtSlice)
                std::raise(SIGKILL);
            return true;
        };
        run.productWritten = [&](const QString &) {
            if (++products == killAtProduct)
                std::raise(SIGKILL);
        };
        ASSERT_TRUE(QCoro::waitFor(run.run()));
        // Getting here with a kill point set means the run ended too early to meet it. The
        // assertion leaves the test before the dump is written, and the parent sees a failing exit
        // code instead of a kill.
        ASSERT_EQ(killAtSlice + killAtProduct, 0) << "the kill point was never reached: " << slices
                                                  << " slices, " << products << " products";
    }
    QFile out(qEnvironmentVariable("TREV_REBUILD_WORKER_DUMP"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(dumpFolder().join(u'\n').toUtf8());
    removeFileTriggers();
}

// Room 1 with many products: positions before, in and after the period, openings,
// movements of every kind, priced.
class RebuildKillTest : public RebuildFixture
{
protected:
    void SetUp() override
    {
        RebuildFixture::SetUp();
        std::vector<RebuildItem> bought, sold;
        // The different divisors mix the cases: G15 has both the unexplained position and the
        // later one, G21 the unexplained position and an opening, G01 none of these.
        for (int i = 1; i <= 30; ++i) {
            const QString code = QStringLiteral("G%1").arg(i, 2, 10, QChar(u'0'));
            const QByteArray c = code.toLatin1();
            codes.push_back(c);
            addProduct(1, code, i % 4 == 0 ? 12 : 1, "40", "3.00", "3.00");
            addPosition(1, code, rebuildBefore, "20", "3.00", "3.00");
            if (i % 3 == 0)
                addPosition(1, code, day5 + 1, "999", "9.99", "9.99"); // nothing explains it
            if (i % 5 == 0)
                addPosition(1, code, rebuildAfter, "25", "3.00", "3.00");
            if (i % 7 == 0)
                addOpening(1, code, day5, "6", "4.00", "4.50");
        }
        for (size_t i = 0; i < codes.size(); ++i) {
            const char *code = codes[i].constData();
            // Here i counts from 0, so codes[0] is G01: the flag falls on G01, G12 and G23, and
            // the price 5.25 on the even codes.
            bought.push_back({code, "10", i % 11 == 0, i % 2 ? "5.25" : "2.9717"});
            // i % 4 == 3 picks G04, G08 and so on, the same products that were added with 12
            // instead of 1 above; they sell 0.05, the others 3.
            sold.push_back({code, i % 4 == 3 ? "0.05" : "3", false, "8.00"});
        }
        purchase(1, 20, day3, bought);
        exitOf(1, 10, 20, day5, sold);
        purchase(1, 21, day7, {{"G02", "4", false, "7.155"}, {"G09", "1", false, "1.10"}});
        adjustment(1, "G03", day7, "S", "2");
    }

    // Runs the worker on `dataFolder`; true when it was killed, `dump` what it left.
    bool worker(const QString &dataFolder, QStringList &dump,
                const QList<std::pair<QString, int>> &settings)
    {
        QProcess process;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TREV_REBUILD_WORKER_FOLDER"), dataFolder);
        const QString dumpFile = QDir(dataFolder).filePath(QStringLiteral("dump.txt"));
        env.insert(QStringLiteral("TREV_REBUILD_WORKER_DUMP"), dumpFile);
        env.insert(QStringLiteral("TREV_REBUILD_WORKER_RUN"), QStringLiteral("1"));
        // Inserted after the defaults, so a setting can replace one: passing
        // TREV_REBUILD_WORKER_RUN as 0 turns the run into a plain dump.
        for (const auto &[name, value] : settings)
            env.insert(name, QString::number(value));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=RebuildWorker.*")});
        EXPECT_TRUE(process.waitForFinished(testing_patience::limit));
        // QProcess reports a process ended by a signal as CrashExit; a failed assertion in the
        // worker is a normal exit with a code other than 0.
        const bool killed = process.exitStatus() == QProcess::CrashExit;
        if (!killed)
            EXPECT_EQ(process.exitCode(), 0) << process.readAll().toStdString();
        QFile file(dumpFile);
        // A killed worker never reaches its dump, so the list is then empty and a second worker
        // has to read the folder.
        dump = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n')
                                              : QStringList();
        // Removed so that a later worker on the same copy cannot pass off this dump as its own.
        QFile::remove(dumpFile);
        return killed;
    }

    // Owns the bytes that the items built in SetUp point to through constData().
    std::vector<QByteArray> codes;
};

// Killed anywhere, before a slice of any step or inside a product's transaction, the
// folder holds each product as before or wholly rebuilt, and a new run ends as a run
// that was never killed.
TEST_F(RebuildKillTest, AKilledRunRunAgainEndsAsAnUninterruptedOne)
{
    using Setting = std::pair<QString, int>;
    const QString atSlice = QStringLiteral("TREV_REBUILD_KILL_AT_SLICE");
    const QString atProduct = QStringLiteral("TREV_REBUILD_KILL_AT_PRODUCT");
    QStringList before, rebuilt, left, after;
    ASSERT_FALSE(worker(copyOfFolder(), before, {{QStringLiteral("TREV_REBUILD_WORKER_RUN"), 0}}));
    ASSERT_FALSE(worker(copyOfFolder(), rebuilt, {}));
    // If the rebuild changed nothing, "as before or rebuilt" would hold for any folder and the
    // checks below would prove nothing.
    ASSERT_NE(before, rebuilt);
    const auto productsBefore = byProduct(before);
    const auto productsRebuilt = byProduct(rebuilt);
    const QList<Setting> kills = {{atSlice, 2},   {atSlice, 5},    {atProduct, 1},
                                  {atProduct, 9}, {atProduct, 24}, {atSlice, 8}};
    for (const Setting &kill : kills) {
        const QString copy = copyOfFolder();
        ASSERT_TRUE(worker(copy, left, {kill})) << qPrintable(kill.first) << kill.second;
        // Same copy, no rebuild: this worker only dumps what the killed one left.
        ASSERT_FALSE(worker(copy, left, {{QStringLiteral("TREV_REBUILD_WORKER_RUN"), 0}}));
        int rebuiltProducts = 0;
        const auto productsLeft = byProduct(left);
        for (auto it = productsLeft.cbegin(); it != productsLeft.cend(); ++it) {
            // A key missing from a reference gives an empty list, so a product that neither
            // reference knows fails both comparisons.
            const bool asBefore = productsBefore.value(it.key()) == it.value();
            const bool asRebuilt = productsRebuilt.value(it.key()) == it.value();
            EXPECT_TRUE(asBefore || asRebuilt) << qPrintable(it.key()) << " after a kill at "
                                               << qPrintable(kill.first) << ' ' << kill.second;
            // Counts just the products whose lines the rebuild really changes; one that looks the
            // same before and after says nothing about progress.
            rebuiltProducts += asRebuilt && !asBefore;
        }
        // Inside the first product nothing is in yet; by the 24th, earlier slices are.
        if (kill == Setting{atProduct, 1})
            EXPECT_EQ(rebuiltProducts, 0);
        if (kill == Setting{atProduct, 24})
            EXPECT_GT(rebuiltProducts, 0);
        // A full run on the folder the kill left must give the whole dump of the clean run, not
        // just matching products.
        ASSERT_FALSE(worker(copy, after, {}));
        EXPECT_EQ(after, rebuilt) << qPrintable(kill.first) << ' ' << kill.second;
    }
}
