#include "Patience.h"
#include "PrivateTemp.h"
#include "RebuildFixture.h"
#include "WorkFolderBait.h"

#include "stock/BalanceRebuild.h"
#include "stock/RebuildLock.h"
#include "stock/ReconstituiSaldos.h"

#include "platform/files/CreateRoots.h"
#include "platform/rt/PrivateTempFolder.h"
#include "platform/win/Message.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QWidget>
#include <csignal>
#include <iostream>
#include <sys/types.h>

namespace {

// The temporary folders a rebuild makes: its own WORK_3's and its steps' run folders.
QStringList rebuildFolders(const QString &temp)
{
    return QDir(privateTempIn(temp))
        .entryList({QStringLiteral("trev-reconst-*"), QStringLiteral("estoque-trabalho-*")},
                   QDir::Dirs | QDir::NoDotAndDotDot);
}

// Starts this same program as the worker `suite`, its temporary folder `temp` and one more
// variable in its environment.
void startWorker(QProcess &worker, const char *suite, const QString &temp, const QString &name,
                 const QString &value)
{
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), temp);
    env.insert(name, value);
    worker.setProcessEnvironment(env);
    worker.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=%1.*").arg(QLatin1StringView(suite))});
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
    worker.setProcessChannelMode(QProcess::MergedChannels);
    startWorker(worker, "RebuildFolderWorker", temp.path(),
                QStringLiteral("TREV_REBUILD_FOLDER_WORKER"), QStringLiteral("1"));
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

// Links named like every kind of work folder, in the temporary folder and in the
// account's own, pointing at a folder of the user's with files and a dead process's lock
// file: a rebuild, with its sweeps and its steps' own, follows none of them.
TEST_F(KilledRebuildFolderTest, ARebuildFollowsNoLinkNamedLikeAWorkFolder)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    WorkFolderBait bait(pathOf(QStringLiteral("usuario")));
    const QByteArray savedTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    QString error;
    const QString own = rt::PrivateTempFolder::path(error);
    const QStringList links = bait.linkIn(temp.path()) + bait.linkIn(own);
    const std::optional<bool> done = QCoro::waitFor(stock::runLockedRebuild(1, day3, day7, {}));
    qputenv("TMPDIR", savedTemp);
    ASSERT_FALSE(own.isEmpty()) << qPrintable(error);
    EXPECT_EQ(links.size(), 2 * WorkFolderBait::prefixes().size());
    EXPECT_EQ(done, true);
    EXPECT_TRUE(bait.intact());
    for (const QString &link : links)
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << qPrintable(link);
    EXPECT_EQ(positions(), rebuiltPositions);
}

namespace {

const char *const stoppedFolderVariable = "TREV_STOPPED_REBUILD_FOLDER";

// The consolidation's progress window is open: the work rows are all gathered.
bool consolidating()
{
    for (QWidget *widget : QApplication::allWidgets())
        if (widget->objectName() == QLatin1String("ConsolidaSaldos"))
            return true;
    return false;
}

} // namespace

// The worker of the stopped rebuild: room 1 of the test's data folder. It stops itself
// before the consolidation's first slice, just after its heartbeat passed, and says how
// its run ended once it is continued.
TEST(StoppedRebuildWorker, StopsBeforeConsolidatingAndEndsWhenContinued)
{
    const QString folder = qEnvironmentVariable(stoppedFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as a worker of the stopped rebuild's test";
    for (files::DataFile *file : rebuildFolderFiles())
        file->setName(QDir(folder).filePath(file->label()));
    const files::CreateRoot data(folder); // the run lock's file goes beside the positions
    WarningRecorder recorder;             // a message must not wait for a user
    rt::Context context;
    rt::ContextScope scope(context);
    const std::optional<bool> done =
        QCoro::waitFor(stock::runLockedRebuild(1, day3, day7, [](stock::BalanceRebuild &run) {
            run.sliceMillis = 0;
            run.heartbeat = [beat = run.heartbeat, stopped = false]() mutable {
                if (stopped || !consolidating())
                    return beat();
                stopped = true;
                std::cout << "parado" << std::endl;
                std::raise(SIGSTOP);
                return true;
            };
        }));
    std::cout << "fim " << (!done ? "recusada" : *done ? "feita" : "interrompida") << std::endl;
    for (const win::Message &message : recorder.messages)
        std::cout << "mensagem " << qPrintable(message.text) << std::endl;
}

// A rebuild stopped for a while (SIGSTOP) while another station takes its room, whose
// heartbeat looks stale to it: the other station's sweeps leave the stopped run's folders,
// and once continued the stopped run finds the room no longer its own before its commit,
// and writes nothing from the movements it gathered before.
TEST_F(KilledRebuildFolderTest, AStoppedRebuildKeepsItsFoldersAndWritesNothingOnceItsRoomIsTaken)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    QProcess worker;
    startWorker(worker, "StoppedRebuildWorker", temp.path(),
                QString::fromLatin1(stoppedFolderVariable), folder());
    QByteArray said;
    while (!said.contains("parado") && worker.waitForReadyRead(testing_patience::limit))
        said += worker.readAllStandardOutput();
    ASSERT_TRUE(said.contains("parado")) << said.toStdString();
    const QStringList stoppedRuns = rebuildFolders(temp.path());
    ASSERT_EQ(stoppedRuns.size(), 2) << stoppedRuns.join(u' ').toStdString();

    const QByteArray savedTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    stock::RebuildLock::setClock(
        [] { return QDateTime::currentSecsSinceEpoch() + stock::RebuildLock::staleSeconds + 1; });
    const std::optional<bool> taken = QCoro::waitFor(stock::runLockedRebuild(1, day3, day7, {}));
    const QStringList whileStopped = rebuildFolders(temp.path());
    // A purchase the stopped run never gathered, rebuilt in.
    purchase(1, 6, day5, {{"P1", "20"}});
    const std::optional<bool> again = QCoro::waitFor(stock::runLockedRebuild(1, day3, day7, {}));
    stock::RebuildLock::setClock({});
    qputenv("TMPDIR", savedTemp);
    const QStringList rebuilt = positions();
    const QStringList rebuiltStocks = stocks();

    ::kill(pid_t(worker.processId()), SIGCONT);
    ASSERT_TRUE(worker.waitForFinished(testing_patience::limit));
    said += worker.readAll();
    EXPECT_EQ(taken, true);
    EXPECT_EQ(again, true);
    EXPECT_EQ(whileStopped, stoppedRuns);
    EXPECT_NE(rebuilt, rebuiltPositions);
    EXPECT_EQ(worker.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(said.contains("fim interrompida")) << said.toStdString();
    EXPECT_TRUE(said.contains(stock::RebuildLock::busyMessage().toUtf8())) << said.toStdString();
    EXPECT_EQ(positions(), rebuilt) << said.toStdString();
    EXPECT_EQ(stocks(), rebuiltStocks);
    EXPECT_EQ(rebuildFolders(temp.path()), QStringList()) << "the continued run removed its own";
}
