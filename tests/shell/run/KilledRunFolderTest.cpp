#include "Patience.h"
#include "PrivateTemp.h"
#include "RunFixture.h"

#include "shell/run/ReportSink.h"
#include "shell/run/RunProcess.h"
#include "shell/run/RunReport.h"

#include "data/files/FABRICAN.h"
#include "data/files/WORK_6.h"
#include "platform/files/view/View.h"
#include "platform/report/BandReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <csignal>
#include <iostream>
#include <string>

using data::FABRICAN;
using shell::run::ProcessDeclaration;
using shell::run::ReportDeclaration;

namespace {

const QString workerVariable = QStringLiteral("TREV_RUN_FOLDER_WORKER");

// A run over the demo manufacturers with a work file of its own; `atRow` is called on
// its third row.
ProcessDeclaration workerRun(std::function<void()> atRow)
{
    ProcessDeclaration p;
    p.name = QStringLiteral("RodadaMorta");
    p.files = {&FABRICAN};
    p.primary = &FABRICAN;
    p.workFiles = {&data::WORK_6};
    p.view = [](files::View &view) { view.setOrder(QStringLiteral("+FAB:CODFABRICANTE")); };
    auto rows = std::make_shared<int>(0);
    p.row = [rows, atRow] {
        if (++*rows == 3)
            atRow();
        return ProcessDeclaration::Step::Next;
    };
    return p;
}

// A report over the demo manufacturers, ten lines a page, with a work file of its own;
// `atRecord` is called on its 25th record, once two pages are in their page files.
ReportDeclaration workerReport(std::function<void()> atRecord)
{
    ReportDeclaration r;
    r.name = QStringLiteral("RelatorioMorto");
    r.files = {&FABRICAN};
    r.primary = &FABRICAN;
    r.workFiles = {&data::WORK_6};
    r.preview = ReportDeclaration::Preview::Never;
    r.outputs = ReportDeclaration::Outputs::None;
    r.body = QRectF(250, 0, 8000, 1000);
    r.view = [](files::View &view) { view.setOrder(QStringLiteral("+FAB:CODFABRICANTE")); };
    auto records = std::make_shared<int>(0);
    r.record = [records, atRecord](shell::run::ReportSink &sink) {
        if (++*records == 25)
            atRecord();
        report::Band line(QStringLiteral("detail"), 100);
        line.addText(QStringLiteral("?NOME"), QPointF(0, 0),
                     FABRICAN.rec().NOMEFABRICANTE.clipped());
        sink.print(line);
    };
    return r;
}

// The work folders of runs and the page folders of reports.
QStringList runFolders(const QString &temp)
{
    return QDir(privateTempIn(temp))
        .entryList({QStringLiteral("estoque-trabalho-*"), QStringLiteral("paginas-*")},
                   QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace

using RunFolderWorker = RunFixture;

// The worker: this same program, started by the test below. "mata" kills itself in the
// middle of a report, its pages recorded so far in their folder; "espera" runs a process,
// says it is running and waits for its input to end.
TEST_F(RunFolderWorker, RunsAndIsKilledOrWaits)
{
    const QString role = qEnvironmentVariable("TREV_RUN_FOLDER_WORKER");
    if (role.isEmpty())
        GTEST_SKIP() << "runs only as a worker of the killed run's folder test";
    if (role == QStringLiteral("mata")) {
        shell::run::setReportPrinter([](const auto &, const auto &) { return true; });
        const ReportDeclaration r = workerReport([] { std::raise(SIGKILL); });
        startRun([&r]() -> QCoro::Task<> { co_await shell::run::runReport(r); });
        ASSERT_TRUE(finished());
        ADD_FAILURE() << "the report ended before it was killed";
        return;
    }
    const ProcessDeclaration p = workerRun([] {
        std::cout << "rodando" << std::endl;
        std::string line;
        std::getline(std::cin, line); // until the test closes our input
    });
    startRun([&p]() -> QCoro::Task<> { co_await shell::run::runProcess(p); });
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer, 1);
}

using KilledRunFolderTest = RunFixture;

// A report killed with kill -9 leaves its work and page folders; the next run, in another
// process, removes them; a run of this process then leaves that living run's folder alone.
TEST_F(KilledRunFolderTest, TheNextRunRemovesAKilledRunsFolderAndLeavesALiveOnes)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QByteArray savedTemp = qgetenv("TMPDIR");
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), temp.path());
    const auto worker = [&](QProcess &process, const QString &role) {
        env.insert(workerVariable, role);
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=RunFolderWorker.*")});
    };

    QProcess killed;
    worker(killed, QStringLiteral("mata"));
    ASSERT_TRUE(killed.waitForFinished(testing_patience::limit));
    ASSERT_EQ(killed.exitStatus(), QProcess::CrashExit) << killed.readAll().toStdString();
    const QStringList left = runFolders(temp.path());
    ASSERT_EQ(left.size(), 2) << "the killed report left its work and page folders: "
                              << left.join(u' ').toStdString();

    QProcess living;
    worker(living, QStringLiteral("espera"));
    QByteArray said;
    while (!said.contains("rodando") && living.waitForReadyRead(testing_patience::limit))
        said += living.readAllStandardOutput();
    ASSERT_TRUE(said.contains("rodando")) << said.toStdString();
    // The living run is the next run: it removed the killed one's folders.
    const QStringList withLiving = runFolders(temp.path());
    ASSERT_EQ(withLiving.size(), 1) << withLiving.join(u' ').toStdString();
    EXPECT_FALSE(left.contains(withLiving.front()));

    qputenv("TMPDIR", temp.path().toLocal8Bit());
    QStringList duringOurRun;
    const ProcessDeclaration ours = workerRun([&] { duringOurRun = runFolders(QDir::tempPath()); });
    startRun([&ours]() -> QCoro::Task<> { co_await shell::run::runProcess(ours); });
    const bool ran = finished();
    qputenv("TMPDIR", savedTemp);
    ASSERT_TRUE(ran);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(duringOurRun.size(), 2) << "ours and the living run's";
    EXPECT_TRUE(duringOurRun.contains(withLiving.front()));
    EXPECT_EQ(runFolders(temp.path()), withLiving);

    living.closeWriteChannel();
    ASSERT_TRUE(living.waitForFinished(testing_patience::limit));
    EXPECT_EQ(living.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(living.exitCode(), 0) << living.readAll().toStdString();
    EXPECT_TRUE(runFolders(temp.path()).isEmpty()) << "the living run removed its own";
}
