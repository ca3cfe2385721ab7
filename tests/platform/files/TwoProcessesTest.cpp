#include "FilesFixture.h"
#include "Patience.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

constexpr int writesPerProcess = 150;
constexpr int transactionCounter = -1; // PRECO counts the updates made in transactions
constexpr int watchedCounter = -2;     // PRECO counts the updates made under watch

bool bump(int codigo)
{
    auto &r = ITEM.rec();
    r.CODIGO = codigo;
    if (!ITEM.get(r.CHAVE_01))
        return false;
    r.PRECO = r.PRECO + 1;
    return ITEM.put();
}

// The worker: run by the test below as a separate process of this same program.
TEST(FilesWorker, AddsAndUpdatesSharedRecords)
{
    const auto folder = qEnvironmentVariable("TREV_FILES_WORKER_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the worker of TwoProcesses";
    const int id = qEnvironmentVariableIntValue("TREV_FILES_WORKER_ID");
    ITEM.setName(folder + u"/ITEM"_s);
    // The other worker may be writing without pause as this one opens, and a busy
    // machine stretches its transactions past the lock time-out: a refused lock is
    // tried again, as the writes below are.
    QElapsedTimer patience;
    patience.start();
    while (!ITEM.open()) {
        ASSERT_EQ(files::errorCode(), files::FileLocked) << files::error().toStdString();
        ASSERT_LT(patience.elapsed(), testing_patience::limit) << files::error().toStdString();
    }
    auto &r = ITEM.rec();
    for (int i = 0; i < writesPerProcess; ++i) {
        // A transaction: one shared counter and one record of its own.
        for (int attempt = 0;; ++attempt) {
            ASSERT_LT(attempt, 200) << files::error().toStdString();
            files::Transaction tx({&ITEM}, 2);
            if (!tx.active())
                continue;
            if (!bump(transactionCounter))
                continue;
            r.clear();
            r.CODIGO = id * 100000 + i + 1;
            r.NOME = QStringLiteral("P%1-%2").arg(id).arg(i);
            if (ITEM.add() && tx.commit())
                break;
        }
        // Without a transaction: read under watch, write, read again when 89 says so.
        for (int attempt = 0;; ++attempt) {
            ASSERT_LT(attempt, 1000) << files::error().toStdString();
            ITEM.watch();
            r.CODIGO = watchedCounter;
            if (!ITEM.get(r.CHAVE_01))
                continue;
            r.PRECO = r.PRECO + 1;
            if (ITEM.put())
                break;
            ASSERT_TRUE(files::errorCode() == files::ChangedByOtherStation ||
                        files::errorCode() == files::FileLocked)
                << files::errorCode();
        }
    }
    ITEM.close();
}

using TwoProcessesTest = FilesTest;

TEST_F(TwoProcessesTest, AddingAndUpdatingAtOnceLosesNothing)
{
    ASSERT_TRUE(addItem(transactionCounter, u"CONTADOR1"_s));
    ASSERT_TRUE(addItem(watchedCounter, u"CONTADOR2"_s));
    ITEM.close();

    std::vector<std::unique_ptr<QProcess>> workers;
    for (int id = 1; id <= 2; ++id) {
        auto process = std::make_unique<QProcess>();
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TREV_FILES_WORKER_FOLDER"), folder());
        env.insert(QStringLiteral("TREV_FILES_WORKER_ID"), QString::number(id));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=FilesWorker.*")});
        workers.push_back(std::move(process));
    }
    for (auto &process : workers) {
        ASSERT_TRUE(process->waitForFinished(testing_patience::limit));
        const auto output = QString::fromLocal8Bit(process->readAll());
        EXPECT_EQ(process->exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test")) << output.toStdString();
    }

    ASSERT_TRUE(ITEM.open());
    EXPECT_EQ(ITEM.records(), 2 + 2 * writesPerProcess);
    auto &r = ITEM.rec();
    for (int counter : {transactionCounter, watchedCounter}) {
        r.CODIGO = counter;
        ASSERT_TRUE(ITEM.get(r.CHAVE_01));
        EXPECT_EQ(r.PRECO.value(), rt::Decimal(2 * writesPerProcess)) << counter;
    }
}

} // namespace
