#include "Patience.h"
#include "PrivateTemp.h"
#include "RebuildFixture.h"
#include "SecurityFixture.h"
#include "WindowHarness.h"
#include "WorkFolderBait.h"

#include "stock/ReconstituiSaldos.h"

#include "platform/rt/Context.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "shell/ProgramGlobals.h"
#include "shell/ShellGlobals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <pwd.h>
#include <unistd.h>

namespace {

// The login a guarded window asks for: the first user's, in a folder of its own.
class RebuildLogin : public SecurityFixture
{
public:
    void TestBody() override {}
    void start()
    {
        SetUp();
        shell::ShellGlobals::loginHandle = loginFirstUser();
    }
    void stop()
    {
        shell::ShellGlobals::loginHandle = 0;
        TearDown();
    }
};

// The selection window and the run's progress windows, driven as a user does.
class ReconstituiSaldosWindowTest : public RebuildFixture
{
protected:
    void SetUp() override
    {
        RebuildFixture::SetUp();
        login.start();
        shell::SelectionRanges::Numero1 = 1;
        shell::SelectionRanges::Data1 = day3;
        shell::SelectionRanges::Data2 = day7;
    }
    void TearDown() override
    {
        EXPECT_TRUE(harness.closeAll());
        stock::rebuildTickInterval = 1;
        login.stop();
        RebuildFixture::TearDown();
    }

    bool shown(const QString &text)
    {
        for (const auto &m : recorder.messages)
            if (m.text == text)
                return true;
        return false;
    }

    const QString interrupted =
        QStringLiteral("Reconstituição interrompida: processe-a novamente.");
    WindowHarness harness;
    RebuildLogin login;
};

TEST_F(ReconstituiSaldosWindowTest, OkRunsEveryStepAndClosesTheWindow)
{
    shell::SelectionRanges::Numero1 = 2; // the window opens with the last values used
    rt::Context &context = harness.start(stock::ReconstituiSaldos);
    QWidget *window = harness.find(QStringLiteral("ReconstituiSaldos"));
    ASSERT_TRUE(window);
    auto *note = harness.find<QLabel>(QStringLiteral("?Note"));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text(), QStringLiteral("ATENÇÃO: Antes de processar esta rotina não esqueça "
                                           "de fazer um backup."));
    auto *ok = harness.find<QPushButton>(QStringLiteral("?OkButton"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->text(), QStringLiteral("&Sim"));
    EXPECT_EQ(harness.find<QPushButton>(QStringLiteral("?CancelButton"))->text(),
              QStringLiteral("&Não"));
    // A code typed in shows its stock room's name.
    auto *code = harness.find<QLineEdit>(QStringLiteral("?Numero1"));
    auto *name = harness.find<QLabel>(QStringLiteral("?LOC:FILIAL_1"));
    ASSERT_TRUE(code && name);
    code->activateWindow();
    code->setFocus();
    ASSERT_TRUE(harness.waitFor([&] { return code->hasFocus(); }));
    code->selectAll();
    ASSERT_TRUE(harness.type(code, QStringLiteral("1")));
    QTest::keyClick(code, Qt::Key_Return); // Enter as Tab: the code is accepted
    EXPECT_TRUE(harness.waitFor([&] { return name->text() == QStringLiteral("CENTRAL"); }))
        << qPrintable(name->text());
    const QString screenshots = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (!screenshots.isEmpty())
        window->grab().save(QDir(screenshots).filePath(QStringLiteral("ReconstituiSaldos.png")));

    ASSERT_TRUE(harness.click(ok));
    ASSERT_TRUE(harness.ended(context));
    EXPECT_EQ(positions(), rebuiltPositions);
    EXPECT_EQ(stocks(), rebuiltStocks);
    EXPECT_TRUE(recorder.messages.isEmpty());
}

// A run cancelled in any of its steps says it must run again; the next run equals a clean
// one, whatever the cancelled run had written.
TEST_F(ReconstituiSaldosWindowTest, ARunCancelledInAnyStepIsMadeWholeByTheNextRun)
{
    // (the fixture delivers nothing: that step shows no window long enough to cancel)
    const char *steps[] = {"ReconstituiEntradas",  "ReconstituiSaidas",   "ReconstituiAcertos",
                           "ReconstituiAberturas", "ReconstituiPosicoes", "ConsolidaSaldos"};
    for (const char *step : steps) {
        stock::rebuildTickInterval = 150;
        recorder.messages.clear();
        bool ended = false;
        harness.start([&]() -> QCoro::Task<> {
            co_await stock::runBalanceRebuild();
            ended = true;
        });
        QWidget *progress = harness.find(QString::fromLatin1(step));
        ASSERT_TRUE(progress) << step;
        if (!shown(interrupted) && !ended && !qstrcmp(step, "ReconstituiSaidas")) {
            const QString screenshots = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
            if (!screenshots.isEmpty())
                progress->grab().save(
                    QDir(screenshots).filePath(QStringLiteral("ReconstituiSaidas.png")));
        }
        ASSERT_TRUE(harness.click(harness.findIn(progress, QStringLiteral("?PROGRESS:CANCEL"))))
            << step;
        ASSERT_TRUE(harness.waitFor([&] { return ended; })) << step;
        EXPECT_TRUE(shown(interrupted)) << step;

        stock::rebuildTickInterval = 1;
        recorder.messages.clear();
        ended = false;
        harness.start([&]() -> QCoro::Task<> {
            co_await stock::runBalanceRebuild();
            ended = true;
        });
        ASSERT_TRUE(harness.waitFor([&] { return ended; })) << step;
        EXPECT_TRUE(recorder.messages.isEmpty()) << step;
        EXPECT_EQ(positions(), rebuiltPositions) << step;
        EXPECT_EQ(stocks(), rebuiltStocks) << step;
    }
}

} // namespace

// The account's own temporary folder taken first by another account (here a link to a
// folder of the user's): OK stops the run with a message naming it, nothing is changed
// in the data, and nothing is removed through the link.
TEST_F(ReconstituiSaldosWindowTest, ATemporaryFolderAnotherAccountMadeStopsTheRunNamingIt)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    WorkFolderBait bait(pathOf(QStringLiteral("usuario")));
    const QString own = privateTempIn(temp.path());
    ASSERT_TRUE(QFile::link(bait.target(), own));
    const QStringList before = positions();
    const QStringList stocksBefore = stocks();
    const QByteArray savedTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    const QString screenshots = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (!screenshots.isEmpty())
        win::setMessageHook(nullptr); // the box as the user sees it

    rt::Context &context = harness.start(stock::ReconstituiSaldos);
    ASSERT_TRUE(harness.click(harness.find<QPushButton>(QStringLiteral("?OkButton"))));
    QStringList texts;
    if (!screenshots.isEmpty()) {
        for (const char *shot : {"rebuild-foreign-temp.png", "rebuild-foreign-temp-end.png"}) {
            win::MessageBox *box = harness.messageBox(testing_patience::limit);
            ASSERT_TRUE(box);
            texts << box->message().text;
            harness.settle(300);
            box->grab().save(QDir(screenshots).filePath(QString::fromLatin1(shot)));
            ASSERT_TRUE(harness.press(box, box->message().defaultAnswer()));
            ASSERT_TRUE(harness.waitFor([&] { return harness.messageBox(0) != box; }));
        }
    }
    ASSERT_TRUE(harness.ended(context));
    qputenv("TMPDIR", savedTemp);
    for (const auto &m : recorder.messages)
        texts << m.text;
    ASSERT_EQ(texts.size(), 2) << qPrintable(texts.join(u'\n'));
    EXPECT_TRUE(texts[0].startsWith(u"WORK_3: A pasta temporária "_qs)) << qPrintable(texts[0]);
    EXPECT_TRUE(texts[0].contains(QDir::toNativeSeparators(own))) << qPrintable(texts[0]);
    // Running again alone would meet the same folder: the way out is named.
    // The folder is another account's: the way this one has comes first, and whose it is.
    const QString owner = QString::fromLocal8Bit(::getpwuid(::getuid())->pw_name);
    EXPECT_EQ(texts[1], u"Reconstituição interrompida. Aponte TMPDIR para outra pasta, ou peça "_qs
                        u"ao usuário "_qs +
                            owner + u", dono da pasta "_qs + QDir::toNativeSeparators(own) +
                            u", que a remova, e processe-a novamente."_qs);
    EXPECT_EQ(positions(), before);
    EXPECT_EQ(stocks(), stocksBefore);
    EXPECT_TRUE(bait.intact());
    EXPECT_TRUE(QFileInfo(own).isSymLink());
}
