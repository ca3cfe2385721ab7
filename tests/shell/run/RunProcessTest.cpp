#include "PrivateTemp.h"
#include "RunFixture.h"

#include "shell/ProgramGlobals.h"
#include "shell/run/ProcessWindow.h"
#include "shell/run/RunProcess.h"

#include "data/files/FABRICAN.h"
#include "data/files/WORK_6.h"
#include "platform/files/FileErrors.h"
#include "platform/files/Files.h"
#include "platform/files/view/View.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Termination.h"
#include "shell/run/IndexWindow.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <map>
#include <optional>

using data::FABRICAN;
using shell::run::ProcessDeclaration;
using Step = ProcessDeclaration::Step;

// A process over the demo manufacturers that marks each row's city as it goes.
class RunProcessTest : public RunFixture
{
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        process.name = QStringLiteral("MarcaDemoFabricantes");
        process.userText = QStringLiteral("Marcando. Aguarde...");
        process.files = {&FABRICAN};
        process.primary = &FABRICAN;
        process.fileLabel = QStringLiteral("FABRICAN");
        process.view = [this](files::View &view) {
            view.setOrder(QStringLiteral("+FAB:CODFABRICANTE"));
            view.setFilter(filter);
        };
        process.row = [this] {
            ++rows;
            FABRICAN.rec().CIDADER = "MARCADO";
            if (!FABRICAN.put())
                return Step::AddFailed;
            return rows == failAt ? failure : Step::Next;
        };
        shell::run::processTickInterval = 20;
    }
    void TearDown() override
    {
        shell::run::processTickInterval = 50;
        RunFixture::TearDown();
    }

    void start()
    {
        startRun([this]() -> QCoro::Task<> { co_await shell::run::runProcess(process); });
    }
    int marked()
    {
        int count = 0;
        for (const QString &row : manufacturers())
            count += row.contains(QStringLiteral("MARCADO"));
        return count;
    }

    ProcessDeclaration process;
    QString filter =
        QStringLiteral("FAB:CODFABRICANTE >= Numero1 AND FAB:CODFABRICANTE <= Numero2");
    int rows = 0;
    int failAt = -1;
    Step failure = Step::Next;
};

TEST_F(RunProcessTest, CompletesEveryRowOfTheRangeAndAnswersOne)
{
    shell::SelectionRanges::Numero1 = 11;
    shell::SelectionRanges::Numero2 = 40;
    start();
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(rows, 30);
    EXPECT_EQ(marked(), 30);
    EXPECT_EQ(queueAfter, 0); // a process adds no entry of its own
}

// A process with work files whose work folder cannot be made (the account's own
// temporary folder is a link) stops before its first row, naming the folder, and answers
// two; it never falls back to the files' shared names.
TEST_F(RunProcessTest, AWorkFolderThatCannotBeMadeStopsTheRunNamingIt)
{
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const QByteArray savedTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporary.path().toLocal8Bit());
    const QString own = privateTempIn(temporary.path());
    ASSERT_TRUE(QDir().mkpath(temporary.filePath(QStringLiteral("alvo"))));
    ASSERT_TRUE(QFile::link(temporary.filePath(QStringLiteral("alvo")), own));
    process.workFiles = {&data::WORK_6};
    const QString shared = data::WORK_6.name();
    start();
    win::MessageBox *box = harness.messageBox();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->message().text.startsWith(QStringLiteral("WORK_6: A pasta temporária ") +
                                               QDir::toNativeSeparators(own)))
        << qPrintable(box->message().text);
    ASSERT_TRUE(harness.press(box, 1));
    ASSERT_TRUE(finished());
    qputenv("TMPDIR", savedTemp);
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(marked(), 0);
    EXPECT_EQ(data::WORK_6.name(), shared);
    EXPECT_TRUE(QDir(temporary.filePath(QStringLiteral("alvo"))).isEmpty());
}

TEST_F(RunProcessTest, NothingInTheRangeClosesAtOnceAndAnswersTwo)
{
    shell::SelectionRanges::Numero1 = 500;
    start();
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(rows, 0);
}

TEST_F(RunProcessTest, CancelKeepsTheRowsTakenAndAnswersTwo)
{
    shell::run::processTickInterval = 300;
    start();
    ASSERT_TRUE(harness.waitFor([&] { return rows >= 25; }));
    ASSERT_TRUE(harness.click(QStringLiteral("?PROGRESS:CANCEL")));
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer, 2);
    EXPECT_LT(rows, 60);
    EXPECT_EQ(marked(), rows);
}

TEST_F(RunProcessTest, WindowShowsTheWholePerCent)
{
    shell::run::processTickInterval = 300;
    start();
    ASSERT_TRUE(harness.waitFor([&] { return rows >= 25; }));
    auto *pct = harness.find<QLabel>(QStringLiteral("?PROGRESS:PCTTEXT"));
    ASSERT_TRUE(pct);
    EXPECT_EQ(pct->text(), QStringLiteral(" 43% Completados")); // 26 of 60 read
    ASSERT_TRUE(finished());
}

TEST_F(RunProcessTest, PercentLineIsRightAlignedInThreePlaces)
{
    struct PercentLineCase
    {
        int percent;
        QString line;
    };
    for (const PercentLineCase &c : {PercentLineCase{0, QStringLiteral("  0% Completados")},
                                     PercentLineCase{5, QStringLiteral("  5% Completados")},
                                     PercentLineCase{42, QStringLiteral(" 42% Completados")},
                                     PercentLineCase{100, QStringLiteral("100% Completados")}})
        EXPECT_EQ(
            shell::run::ProcessWindow::percentLine(c.percent, QStringLiteral("% Completados")),
            c.line);
}

// A failing row: warning 14 ends at once; 31 ends as completed.
TEST_F(RunProcessTest, FailingRowsShowTheirWarningAndEnd)
{
    struct FailureCase
    {
        Step step;
        QString expectedText;
    };
    const FailureCase cases[] = {
        {Step::AddFailed, QString()},
        {Step::DeleteFailed, QStringLiteral("Delete")},
        {Step::PutFailed, QStringLiteral("Put")},
    };
    for (const FailureCase &c : cases) {
        rows = 0;
        answer = -1;
        failAt = 3;
        failure = c.step;
        start();
        win::MessageBox *box = harness.messageBox();
        ASSERT_TRUE(box);
        if (!c.expectedText.isEmpty()) {
            EXPECT_TRUE(box->message().text.contains(c.expectedText))
                << qPrintable(box->message().text);
        }
        ASSERT_TRUE(harness.press(box, box->message().defaultAnswer()));
        ASSERT_TRUE(finished());
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(rows, 3);
    }
}

TEST_F(RunProcessTest, BadFilterWarnsThenEndsOnTheReadError)
{
    filter = QStringLiteral("FAB:CODFABRICANTE >= ");
    start();
    win::MessageBox *first = harness.messageBox();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->message().caption, QStringLiteral("Erro de Abertura de 'View'"));
    ASSERT_TRUE(harness.press(first, first->message().defaultAnswer()));
    ASSERT_TRUE(harness.waitFor([&] {
        auto *box = harness.messageBox(0);
        return box && box != first;
    }));
    win::MessageBox *second = harness.messageBox();
    EXPECT_TRUE(second->message().text.contains(QStringLiteral("FABRICAN")));
    ASSERT_TRUE(harness.press(second, second->message().defaultAnswer()));
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(rows, 0);
}

// An index that cannot be built (a full temporary folder) ends the run failed before it
// reads a row: no STOP offers to go on unordered, the message names the file and the
// cause and says the run must start again, and the caller sees the failure. The same
// run with the index built completes.
TEST_F(RunProcessTest, AnIndexThatCannotBeBuiltEndsTheRunFailedWithoutReadingARow)
{
    bool stopped = false;
    win::setStopHook([&](bool, QString) -> QCoro::Task<> {
        stopped = true;
        co_return;
    });
    struct IndexCase
    {
        const char *hookFor; // the run whose index the fault hook fails; null: none
        QString buildError;  // what the build itself answers
        bool fails;
    };
    const QString full = QStringLiteral("Disco ou pasta temporária cheio");
    // The failing cases first: their runs must leave every row unmarked.
    const IndexCase cases[] = {
        {nullptr, full, true},                     // the build's own error
        {"MarcaDemoFabricantes", QString(), true}, // the fault hook on this run
        {"OutraRotina", QString(), false},         // the hook on another run: built
        {nullptr, QString(), false},               // built
    };
    for (const IndexCase &c : cases) {
        rows = 0;
        process.buildIndex = [&c] { return c.buildError; };
        shell::run::indexBuildFault = [&c](const QString &run) {
            if (!c.hookFor || run != QLatin1String(c.hookFor))
                return false;
            files::setError(files::FileSystemError,
                            QStringLiteral("Disco ou pasta temporária cheio"));
            return true;
        };
        std::optional<shell::run::Outcome> outcome;
        process.ended = [&outcome](const shell::run::RunEngine &engine) {
            outcome = engine.outcome();
        };
        std::optional<bool> ran;
        startRun(
            [this, &ran]() -> QCoro::Task<> { ran = co_await shell::run::runProcess(process); });
        if (c.fails) {
            win::MessageBox *box = harness.messageBox();
            ASSERT_TRUE(box) << c.hookFor;
            EXPECT_EQ(box->message().text,
                      QStringLiteral("Não foi possível classificar o arquivo FABRICAN: Disco ou "
                                     "pasta temporária cheio.|O processo foi interrompido: é "
                                     "preciso processá-lo novamente."));
            EXPECT_EQ(harness.find(QStringLiteral("MarcaDemoFabricantes"), 0), nullptr)
                << "no progress window opens";
            ASSERT_TRUE(harness.press(box, box->message().defaultAnswer()));
        }
        ASSERT_TRUE(finished());
        shell::run::indexBuildFault = {};
        EXPECT_EQ(ran, !c.fails) << c.hookFor;
        EXPECT_EQ(answer, c.fails ? 2 : 1) << c.hookFor;
        EXPECT_EQ(outcome, c.fails ? shell::run::Outcome::Stopped : shell::run::Outcome::Completed);
        EXPECT_EQ(marked(), c.fails ? 0 : 60) << c.hookFor;
    }
    EXPECT_FALSE(stopped);
    win::setStopHook({});
}

// A process paced by bytes reads until its quota is taken: a quota below one record's
// size takes one row a tick.
TEST_F(RunProcessTest, ByteQuotaTakesOneLargeRecordATick)
{
    process.countBytes = true;
    process.quota = 1;
    shell::run::processTickInterval = 1000; // a loaded machine notices row 1 late
    start();
    ASSERT_TRUE(harness.waitFor([&] { return rows >= 1; }));
    harness.settle(100);
    EXPECT_EQ(rows, 1);
    ASSERT_TRUE(harness.click(QStringLiteral("?PROGRESS:CANCEL")));
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer, 2);
}

// A row that fails on its own: the rows before it stay (those of its slice too), its
// text shows, and the run ends answering 2.
TEST_F(RunProcessTest, AFailedRowKeepsTheRowsBeforeItAndShowsItsText)
{
    process.sliceFiles = {&FABRICAN};
    process.row = [this] {
        if (++rows == 30)
            return Step::RowFailed;
        FABRICAN.rec().CIDADER = "MARCADO";
        return FABRICAN.put() ? Step::Next : Step::WriteFailed;
    };
    process.failureText = [] { return QStringLiteral("Erro marcando: linha 30"); };
    start();
    win::MessageBox *box = harness.messageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->message().text, QStringLiteral("Erro marcando: linha 30"));
    ASSERT_TRUE(harness.press(box, box->message().defaultAnswer()));
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(rows, 30);
    EXPECT_EQ(marked(), 29);
}

// A slice takes batches while it lasts; a refused slice writes nothing and ends the run.
TEST_F(RunProcessTest, SlicesLastTheirTimeAndMayBeRefused)
{
    struct SliceCase
    {
        int sliceMillis;
        int refuseAt; // the slice refused; 0: none
        int slices;
        int rows;
        int answer;
    };
    const SliceCase cases[] = {
        {0, 2, 2, 25, 2},     // the second slice refused: the first's rows stay
        {0, 0, 3, 60, 1},     // 25 rows a slice
        {60000, 0, 1, 60, 1}, // every batch in the first slice
    };
    for (const SliceCase &c : cases) {
        rows = 0;
        answer = -1;
        int slices = 0;
        process.sliceMillis = c.sliceMillis;
        process.sliceFiles = {&FABRICAN};
        process.beforeSlice = [&slices, &c] { return ++slices != c.refuseAt; };
        process.failureText = [] { return QStringLiteral("Outra estação"); };
        start();
        if (c.refuseAt) {
            win::MessageBox *box = harness.messageBox();
            ASSERT_TRUE(box);
            EXPECT_EQ(box->message().text, QStringLiteral("Outra estação"));
            ASSERT_TRUE(harness.press(box, box->message().defaultAnswer()));
        }
        ASSERT_TRUE(finished());
        EXPECT_EQ(slices, c.slices) << c.sliceMillis;
        EXPECT_EQ(rows, c.rows) << c.sliceMillis;
        EXPECT_EQ(answer, c.answer) << c.sliceMillis;
        if (c.refuseAt) {
            EXPECT_EQ(marked(), 25);
        }
    }
}

// A slice whose commit fails (a full disk) loses its rows and ends the run failed, also
// when it is the last slice: the run never says it completed.
TEST_F(RunProcessTest, ASliceThatCannotCommitEndsTheRunFailedEvenWhenItIsTheLast)
{
    struct CommitCase
    {
        int failingSlice;
        int marked;
    };
    // 25 rows a slice, 60 rows; the first case's rows are all undone
    const CommitCase cases[] = {{1, 0}, {3, 50}};
    for (const CommitCase &c : cases) {
        rows = 0;
        answer = -1;
        int slices = 0;
        std::optional<shell::run::Outcome> outcome;
        process.sliceMillis = 0;
        process.sliceFiles = {&FABRICAN};
        process.ended = [&outcome](const shell::run::RunEngine &engine) {
            outcome = engine.outcome();
        };
        shell::run::sliceCommitFault = [&slices, &c](const ProcessDeclaration &) {
            if (++slices != c.failingSlice)
                return false;
            files::setError(files::FileSystemError, QStringLiteral("disco cheio"));
            return true;
        };
        start();
        win::MessageBox *box = harness.messageBox();
        ASSERT_TRUE(box) << c.failingSlice;
        EXPECT_EQ(box->message().text,
                  QStringLiteral("Erro ao gravar: FABRICAN: disco cheio|Nada deste lote foi "
                                 "alterado."));
        ASSERT_TRUE(harness.press(box, box->message().defaultAnswer()));
        ASSERT_TRUE(finished());
        shell::run::sliceCommitFault = {};
        EXPECT_EQ(answer, 2) << c.failingSlice;
        EXPECT_EQ(outcome, shell::run::Outcome::Stopped) << c.failingSlice;
        EXPECT_EQ(marked(), c.marked) << c.failingSlice;
    }
}

// A window manager cuts a title wider than its window: the window grows to show it whole,
// up to the screen's width, and keeps its controls in the middle.
TEST_F(RunProcessTest, TheWindowShowsItsWholeTitle)
{
    const QString conversion =
        QStringLiteral("Conversão de Arquivos - Somas do dia e aberturas das posições");
    const int designed = 143 * 3 / 2;
    const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
    struct TitleCase
    {
        QString title;
        int width; // 0: wide enough for the title
    };
    const TitleCase cases[] = {
        {QStringLiteral("Imprimindo"), designed},
        {conversion, 0},
        {conversion.repeated(12), screen},
    };
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    shell::run::processTickInterval = 300;
    std::map<std::string, int> offsets;
    for (const TitleCase &c : cases) {
        process.title = c.title;
        rows = 0;
        answer = -1;
        start();
        ASSERT_TRUE(harness.waitFor([&] { return rows >= 1; }));
        QWidget *window = harness.find(QStringLiteral("MarcaDemoFabricantes"));
        ASSERT_TRUE(window);
        const int text = QFontMetrics(titleFont).horizontalAdvance(c.title);
        if (c.width == 0) {
            EXPECT_GT(window->width(), text);
            EXPECT_GT(window->width(), designed);
        } else {
            EXPECT_EQ(window->width(), c.width) << c.title.size();
        }
        // Each control as far from the middle as in the designed window.
        for (const char *name : {"?PROGRESS:CANCEL", "?PROGRESS:PCTTEXT"}) {
            QWidget *control = harness.find(QString::fromLatin1(name));
            ASSERT_TRUE(control);
            const int offset = control->geometry().center().x() - window->width() / 2;
            const int designedOffset = offsets.emplace(name, offset).first->second;
            EXPECT_NEAR(offset, designedOffset, 1) << name;
        }
        if (const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
            !dir.isEmpty() && c.title == conversion) {
            // The window manager's frame too: the title as the user reads it.
            ASSERT_TRUE(
                harness.waitFor([&] { return window->frameGeometry() != window->geometry(); }));
            harness.settle(200);
            const QRect frame = window->frameGeometry();
            EXPECT_TRUE(QGuiApplication::primaryScreen()
                            ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                            .save(QDir(dir).filePath(QStringLiteral("ProcessLongTitle.png"))));
        }
        ASSERT_TRUE(harness.click(QStringLiteral("?PROGRESS:CANCEL")));
        ASSERT_TRUE(finished());
    }
}

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb shell_tests --gtest_filter=*Screenshot*
TEST_F(RunProcessTest, Screenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    shell::run::processTickInterval = 400;
    start();
    ASSERT_TRUE(harness.waitFor([&] { return rows >= 25; }));
    QWidget *window = harness.find(QStringLiteral("MarcaDemoFabricantes"));
    ASSERT_TRUE(window);
    harness.settle(100);
    EXPECT_TRUE(window->grab().save(QDir(dir).filePath(QStringLiteral("ProcessProgress.png"))));
    ASSERT_TRUE(harness.click(QStringLiteral("?PROGRESS:CANCEL")));
    ASSERT_TRUE(finished());
}
