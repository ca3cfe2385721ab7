#include "Patience.h"
#include "RebuildFixture.h"

#include "stock/BalanceRebuild.h"
#include "stock/ReconstituiSaldos.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <csignal>

namespace {

// The temporary folders a rebuild makes: its own WORK_3's and its steps' run folders.
QStringList rebuildFolders(const QString &temp)
{
    return QDir(temp).entryList(
        {QStringLiteral("trev-reconst-*"), QStringLiteral("estoque-trabalho-*")},
        QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace

using RebuildFolderWorker = RebuildFixture;

// The worker: this same program, started by the test below. It rebuilds room 1 of its own
// folder and kills itself before the third slice.
TEST_F(RebuildFolderWorker, IsKilledInTheMiddleOfARebuild)
{
    if (qEnvironmentVariable("TREV_REBUILD_FOLDER_WORKER").isEmpty())
        GTEST_SKIP() << "runs only as a worker of the killed rebuild's folder test";
    QCoro::waitFor(stock::runLockedRebuild(1, day3, day7, [](stock::BalanceRebuild &run) {
        run.sliceMillis = 0;
        run.heartbeat = [beat = run.heartbeat, slices = 0]() mutable {
            if (++slices == 3)
                std::raise(SIGKILL);
            return beat();
        };
    }));
    ADD_FAILURE() << "the rebuild ended before it was killed";
}

using KilledRebuildFolderTest = RebuildFixture;

// A rebuild killed with kill -9 leaves its folders behind; the next rebuild on this
// machine removes them, whatever its room or data folder (the killed run's lock is never
// taken over here), and its own go at its end.
TEST_F(KilledRebuildFolderTest, TheNextRebuildRemovesTheFoldersAKilledOneLeft)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    QProcess worker;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), temp.path());
    env.insert(QStringLiteral("TREV_REBUILD_FOLDER_WORKER"), QStringLiteral("1"));
    worker.setProcessEnvironment(env);
    worker.setProcessChannelMode(QProcess::MergedChannels);
    worker.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=RebuildFolderWorker.*")});
    ASSERT_TRUE(worker.waitForFinished(testing_patience::limit));
    ASSERT_EQ(worker.exitStatus(), QProcess::CrashExit) << worker.readAll().toStdString();
    const QStringList left = rebuildFolders(temp.path());
    ASSERT_EQ(left.filter(QStringLiteral("trev-reconst-")).size(), 1)
        << left.join(u' ').toStdString();
    ASSERT_EQ(left.filter(QStringLiteral("estoque-trabalho-")).size(), 1)
        << left.join(u' ').toStdString();

    const QByteArray savedTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    const std::optional<bool> done = QCoro::waitFor(stock::runLockedRebuild(1, day3, day7, {}));
    qputenv("TMPDIR", savedTemp);
    EXPECT_EQ(done, true);
    EXPECT_EQ(rebuildFolders(temp.path()), QStringList());
    EXPECT_EQ(positions(), rebuiltPositions);
}
