#include "Patience.h"
#include "PdfPages.h"
#include "PrivateTemp.h"
#include "RunFixture.h"
#include "SaveDialogAnswer.h"
#include "TinyDisk.h"

#include "shell/ProgramGlobals.h"
#include "shell/run/IndexWindow.h"
#include "shell/run/ReportSink.h"
#include "shell/run/RunReport.h"

#include "data/files/FABRICAN.h"
#include "data/files/USUARIO.h"
#include "data/files/WORK_6.h"
#include "platform/files/FileErrors.h"
#include "platform/files/Files.h"
#include "platform/files/view/View.h"
#include "platform/printlib/PrintSupport.h"
#include "platform/report/BandReport.h"
#include "platform/report/OutputChooserWindow.h"
#include "platform/report/PageRecorder.h"
#include "platform/report/PrintOptions.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Termination.h"
#include "shell/ShellGlobals.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using data::FABRICAN;
using namespace Qt::StringLiterals;
using shell::run::ReportDeclaration;

// A listing of the demo manufacturers: one line per record, `perPage` lines a page.
class RunReportTest : public RunFixture
{
protected:
    // Builds the declaration that the tests then vary. It is handed to the run in start(), so a
    // test can still change fields and hooks after this.
    void SetUp() override
    {
        RunFixture::SetUp();
        report.name = QStringLiteral("ListagemDemoFabricantes");
        report.files = {&FABRICAN};
        report.primary = &FABRICAN;
        report.fileLabel = QStringLiteral("FABRICAN");
        report.pdfFile = QStringLiteral("ListagemDemoFabrican.PDF");
        // The output chooser has tests of its own below; the others go straight to the preview.
        report.outputs = ReportDeclaration::Outputs::None;
        // The hook looks at `check` when the run sets up its view, not here, so a test may assign
        // `check` at any point before start(). An empty `check` leaves the view with its range
        // filter alone.
        report.view = [this](files::View &view) {
            view.setOrder(QStringLiteral("+FAB:CODFABRICANTE"));
            view.setFilter(
                QStringLiteral("FAB:CODFABRICANTE >= Numero1 AND FAB:CODFABRICANTE <= Numero2"));
            if (check)
                view.setPredicate(check);
        };
        // One call per printed line: a band 100 high, which start() relies on when it sizes the
        // page body. Tests that replace this hook have to count `records` themselves.
        report.record = [this](shell::run::ReportSink &sink) {
            ++records;
            report::Band line(QStringLiteral("detail"), 100);
            line.addText(QStringLiteral("?NOME"), QPointF(0, 0),
                         FABRICAN.rec().NOMEFABRICANTE.clipped());
            sink.print(line);
        };
        // Takes the place of the real printer and hands `printerWorks` back to the run as the
        // outcome of the print.
        shell::run::setReportPrinter(
            [this](const report::PageRecorder &recorder, const report::PrintOptions &options) {
                // An empty page list stands for the whole report, so the recorder's count is used.
                // Otherwise the list's length counts, repeats included: two copies of six pages
                // spelled out in the list would give 12.
                printed = options.pages.isEmpty() ? recorder.pageCount() : options.pages.size();
                printedWith = options;
                return printerWorks;
            });
        // Shorter than the 50 that TearDown puts back, so that runs which are not interrupted end
        // quickly.
        shell::run::reportTickInterval = 20;
    }
    void TearDown() override
    {
        // The installed printer captures this fixture, or locals of a test body, by reference. It
        // has to be dropped before they can be called again from a later test.
        shell::run::setReportPrinter({});
        shell::run::reportTickInterval = 50;
        RunFixture::TearDown();
    }

    // Sizes the page and launches the run. `perPage` and `bodyTop` are read here, so changing them
    // later has no effect on a run under way. With bands 100 high, perPage = 10 gives a body of
    // 1000, which holds ten lines, and the 60 records fill six pages.
    void start()
    {
        report.body = QRectF(250, bodyTop, 8000, perPage * 100);
        // The run works on the fixture's own `report`, not on a copy made here, so the declaration
        // has to stay alive until finished() has returned.
        startRun([this] { return shell::run::runReport(report); });
    }
    // Without the preview every record is read and every page printed.
    void printEveryPage()
    {
        start();
        ASSERT_TRUE(answerBox(QStringLiteral("&Não")));
        ASSERT_TRUE(finished());
        EXPECT_EQ(records, 60);
        EXPECT_EQ(printed, 6);
        EXPECT_EQ(answer, 1);
    }
    // Presses the box's button with this caption.
    bool answerBox(const QString &caption)
    {
        // No box gives a plain false, for the caller's ASSERT to report. A box without the wanted
        // caption adds its own failure, because the bare false would not tell the two apart.
        win::MessageBox *box = harness.messageBox();
        if (!box)
            return false;
        for (const win::MessageButton &b : box->message().buttonList())
            if (b.caption == caption)
                return harness.press(box, b.answer);
        ADD_FAILURE() << "no button " << qPrintable(caption);
        return false;
    }
    // Without a box the text is empty, so a comparison fails in the test instead of dereferencing
    // null.
    QString boxText()
    {
        win::MessageBox *box = harness.messageBox();
        return box ? box->message().text : QString();
    }
    // False both when no preview is found and when the window refuses to close.
    bool closePreview()
    {
        QWidget *preview = harness.find(QStringLiteral("ITPreviewer1"));
        return preview && preview->close();
    }
    // Slow ticks, so that a test acts between two slices.
    void slowTicks() { shell::run::reportTickInterval = 400; }
    // Only presses the button of the progress window. The run then asks for confirmation, and the
    // test has to answer that box as well.
    bool cancel() { return harness.click(QStringLiteral("?PROGRESS:CANCEL")); }
    // The company profile: one record with this company, or none when it is empty.
    static void writeProfile(const QString &company)
    {
        // The record is written under a context made for this call, and the file is closed again
        // before that context goes.
        rt::Context context;
        rt::ContextScope scope(context);
        // Creating the file anew is what makes the "no profile" case possible: the record written
        // for the case before it must not be found again.
        ASSERT_TRUE(data::USUARIO.create());
        ASSERT_TRUE(data::USUARIO.open());
        if (!company.isEmpty()) {
            data::USUARIO.rec().clear();
            data::USUARIO.rec().USUARIOEMPRESA = company;
            ASSERT_TRUE(data::USUARIO.add()) << qPrintable(files::error());
        }
        data::USUARIO.close();
    }

    ReportDeclaration report;
    // Extra test on the current record, used as the view's predicate. Empty means no predicate.
    std::function<bool()> check;
    // Lines that fit in one page body, given bands 100 high.
    int perPage = 10;
    // Top of the page body. It stays 0 unless a page header needs room above the lines.
    double bodyTop = 0;
    // Calls of the record hook. It runs on across several runs in one test unless the test sets it
    // back to 0.
    int records = 0;
    // Pages handed to the printer, with -1 meaning that the printer was not called. That keeps
    // "nothing was sent" distinct from a count of 0.
    int printed = -1;
    // Options of the last print, kept for the checks on page order and copies.
    report::PrintOptions printedWith;
    bool printerWorks = true;
};

TEST_F(RunReportTest, NoPreviewPrintsEveryPage)
{
    printEveryPage();
}

// Cancelling the very first question must end the run before the view delivers a row, hence zero
// calls of the record hook and the answer 2.
TEST_F(RunReportTest, PreviewQuestionCancelEndsWithoutReading)
{
    start();
    ASSERT_TRUE(answerBox(QStringLiteral("&Cancela")));
    ASSERT_TRUE(finished());
    EXPECT_EQ(records, 0);
    EXPECT_EQ(answer, 2);
}

// A report whose index cannot be built reads nothing and prints nothing, in either mode,
// and says so naming the file and the cause; with the index built it prints.
TEST_F(RunReportTest, AnIndexThatCannotBeBuiltPrintsNothingAndSaysSo)
{
    bool stopped = false;
    // Records whether the program's stop is asked for. An index failure has to end this one report
    // with a message, so the hook must stay untouched through both modes.
    win::setStopHook([&](bool, QString) -> QCoro::Task<> {
        stopped = true;
        co_return;
    });
    // The declaration needs an index step for the fault to strike. This one does nothing itself,
    // so once the fault is cleared the same declaration prints normally at the end of the test.
    report.buildIndex = [] { return QString(); };
    for (const QString &mode : {QStringLiteral("&Sim"), QStringLiteral("&Não")}) {
        records = 0;
        // Leaves an error text in the files layer and returns true for this run's name. The box is
        // then expected to carry that same text between the file's label and the closing advice.
        shell::run::indexBuildFault = [](const QString &run) {
            files::setError(files::FileSystemError,
                            QStringLiteral("Disco ou pasta temporária cheio"));
            return run == QStringLiteral("ListagemDemoFabricantes");
        };
        start();
        ASSERT_TRUE(answerBox(mode));
        EXPECT_EQ(boxText(),
                  QStringLiteral("Não foi possível classificar o arquivo FABRICAN: Disco "
                                 "ou pasta temporária cheio.|Nada foi impresso: é "
                                 "preciso emitir o relatório novamente."))
            << qPrintable(mode);
        ASSERT_TRUE(answerBox(QStringLiteral("&Ok")));
        ASSERT_TRUE(finished());
        // Cleared in each round, since the hook is global and the last part of the test needs the
        // index step to succeed.
        shell::run::indexBuildFault = {};
        EXPECT_EQ(records, 0);
        // Still the initial -1, because neither round may call the printer. Had one done so, the
        // value would show it in the next round too.
        EXPECT_EQ(printed, -1);
        EXPECT_EQ(harness.find(QStringLiteral("ITPreviewer1"), 0), nullptr);
        EXPECT_EQ(answer, 2);
    }
    EXPECT_FALSE(stopped);
    win::setStopHook({});
    records = 0;
    printEveryPage();
}

// An empty selection ends with a note whose wording depends on whether the preview was asked for.
// The icon does not: it comes from the declaration, which is why the two cases set different ones
// and compare the box with `notesIcon`.
TEST_F(RunReportTest, EmptyRangeGivesTheNoteOfItsMode)
{
    struct EmptyCase
    {
        QString button;
        QString note;
        win::Icon icon;
    };
    for (const EmptyCase &c : {EmptyCase{QStringLiteral("&Sim"), QStringLiteral("Sem Previsão."),
                                         win::Icon::Information},
                               EmptyCase{QStringLiteral("&Não"), QStringLiteral("Nada a Imprimir."),
                                         win::Icon::Warning}}) {
        report.notesIcon = c.icon;
        answer = -1;
        // A lower limit of 900 leaves no manufacturer in the range, so the record hook gets
        // nothing and the printer is not called.
        shell::SelectionRanges::Numero1 = 900;
        start();
        ASSERT_TRUE(answerBox(c.button));
        EXPECT_EQ(boxText(), c.note);
        EXPECT_EQ(harness.messageBox()->message().icon, report.notesIcon);
        ASSERT_TRUE(answerBox(QStringLiteral("&Ok")));
        ASSERT_TRUE(finished());
        EXPECT_EQ(answer, 2);
        EXPECT_EQ(printed, -1);
    }
}

// Refusing the cancel must leave the run as it was: 25 records a tick, so 25, 50 and then the last
// 10. The preview still opens, and closing it gives the answer 2.
TEST_F(RunReportTest, RefusedCancelGoesOnInBatchesAndStillPreviews)
{
    slowTicks();
    start();
    ASSERT_TRUE(answerBox(QStringLiteral("&Sim")));
    ASSERT_TRUE(harness.waitFor([&] { return records >= 25; }));
    // Esc as the cancel key, then "&Não", preselected.
    QWidget *window = harness.find(QStringLiteral("ListagemDemoFabricantes"));
    ASSERT_TRUE(window);
    QTest::keyClick(window, Qt::Key_Escape);
    win::MessageBox *box = harness.messageBox();
    ASSERT_TRUE(box);
    // Answer 2 is "&Não": a stray Return on the confirmation keeps the report going.
    EXPECT_EQ(box->message().defaultAnswer(), 2);
    ASSERT_TRUE(harness.press(box, 2));
    ASSERT_TRUE(harness.waitFor([&] { return records >= 50; }));
    // The count is seen between two slices, so it has to be a whole number of them, here 50. After
    // the last slice it would be 60, which leaves 10, so this check depends on the slow ticks.
    EXPECT_EQ(records % 25, 0);
    ASSERT_TRUE(closePreview());
    ASSERT_TRUE(finished());
    EXPECT_EQ(records, 60);
    EXPECT_EQ(answer, 2); // shown, not printed
}

// After a confirmed cancel the run asks whether to preview what it has so far. "&Ignora" resumes
// it, but at one record a tick instead of 25, so the count goes 25, 26, 27.
TEST_F(RunReportTest, ConfirmedCancelThenIgnoreGoesOnOneRecordATick)
{
    slowTicks();
    start();
    ASSERT_TRUE(answerBox(QStringLiteral("&Sim")));
    ASSERT_TRUE(harness.waitFor([&] { return records >= 25; }));
    ASSERT_TRUE(cancel());
    ASSERT_TRUE(answerBox(QStringLiteral("&Sim")));
    EXPECT_TRUE(boxText().contains(QStringLiteral("Deseja a Previsão do Relatório até aqui")));
    ASSERT_TRUE(answerBox(QStringLiteral("&Ignora")));
    ASSERT_TRUE(harness.waitFor([&] { return records >= 27; }));
    EXPECT_EQ(records, 27);
    // The pause of 150 is shorter than one slow tick of 400, so at most one more record can
    // arrive: 27 becomes 28 at the latest. A return to slices of 25 would jump well past that.
    harness.settle(150);
    EXPECT_LE(records, 28);
    // The partial preview shows what was printed.
    ASSERT_TRUE(cancel());
    // The first "&Sim" confirms the cancel, the second accepts the partial preview.
    ASSERT_TRUE(answerBox(QStringLiteral("&Sim")));
    ASSERT_TRUE(answerBox(QStringLiteral("&Sim")));
    ASSERT_TRUE(closePreview());
    ASSERT_TRUE(finished());
    EXPECT_LT(records, 60);
}

// With 100 lines to a page, the 25 records read so far have not filled one. There is nothing to
// preview, so confirming the cancel must end the run without the second question.
TEST_F(RunReportTest, CancelBeforeTheFirstPageAsksNothingMore)
{
    perPage = 100; // no page is full before the end
    slowTicks();
    start();
    ASSERT_TRUE(answerBox(QStringLiteral("&Sim")));
    ASSERT_TRUE(harness.waitFor([&] { return records >= 25; }));
    ASSERT_TRUE(cancel());
    ASSERT_TRUE(answerBox(QStringLiteral("&Sim")));
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(printed, -1);
}

// The predicate turns down the codes up to 40, so the run meets long stretches with no accepted
// row. It must read on past them and not take them for the end of the file: 20 of the 60 records
// are left to print.
TEST_F(RunReportTest, SliceTheRecordCheckEmptiesGoesOn)
{
    check = [] { return FABRICAN.rec().CODFABRICANTE.value() > 40; };
    start();
    ASSERT_TRUE(answerBox(QStringLiteral("&Não")));
    ASSERT_TRUE(finished());
    EXPECT_EQ(records, 20);
    EXPECT_EQ(answer, 1);
}

TEST_F(RunReportTest, RangeChangedElsewhereLeavesTheRunningRunAlone)
{
    // Taken by value, because the new hook calls the old one after `report.view` has been
    // overwritten.
    auto declared = report.view;
    report.view = [declared](files::View &view) {
        declared(view);
        view.setBatchSize(5); // the filter is applied again at every fetch
    };
    slowTicks();
    start();
    ASSERT_TRUE(answerBox(QStringLiteral("&Não")));
    ASSERT_TRUE(harness.waitFor([&] { return records >= 25; }));
    // Had the running report looked at the shared limit again, a later fetch would stop at code
    // 30. The expected 60 shows that it keeps the range it started with.
    shell::SelectionRanges::Numero2 = 30; // another selection window
    ASSERT_TRUE(finished());
    EXPECT_EQ(records, 60);
}

// Two copies can be made in two ways. If the driver supports copies, the page list is sent once
// with copies = 2. If not, the list itself carries them with copies = 1: whole sets one after the
// other when collated (0 to 5, then 0 to 5), otherwise each page doubled (0, 0, 1, 1 and so on).
TEST_F(RunReportTest, CopiesGoToTheDriverOrRepeatThePages)
{
    struct CopiesRunCase
    {
        int supported;
        bool collate;
        QList<int> pages;
        // The copy count passed on to the driver, as opposed to the copies already spelled out in
        // `pages`.
        int printerCopies;
    };
    // Without the preview question there is no box to answer, so finished() can follow start()
    // directly.
    report.preview = ReportDeclaration::Preview::Never;
    report.copies = [] { return 2; };
    for (const CopiesRunCase &c :
         {CopiesRunCase{1, false, {0, 1, 2, 3, 4, 5}, 2},
          CopiesRunCase{0, true, {0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5}, 1},
          CopiesRunCase{0, false, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5}, 1}}) {
        // Fixes what the print layer says about driver support. It is a global override, taken off
        // again after the loop.
        printlib::setSupportedAnswer(c.supported);
        report.collate = c.collate;
        answer = -1;
        start();
        ASSERT_TRUE(finished());
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(printedWith.pages, c.pages) << c.supported << c.collate;
        EXPECT_EQ(printedWith.copies, c.printerCopies) << c.supported << c.collate;
    }
    printlib::setSupportedAnswer(std::nullopt);
}

// A printer that reports failure must not count as printed: the operator gets a box, and the
// answer is 2 although the pages were handed over.
TEST_F(RunReportTest, FailedPrintIsSaidAndAnswersTwo)
{
    report.preview = ReportDeclaration::Preview::Never;
    printerWorks = false;
    start();
    win::MessageBox *box = harness.messageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->message().caption, QStringLiteral("Impressão"));
    ASSERT_TRUE(harness.press(box, 1));
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer, 2);
}

// The listings' page header: the report's title, the run's date and the company name
// that the profile step left in NOMEUSUARIO.
TEST_F(RunReportTest, ProfileStepGivesThePageHeaderItsCompany)
{
    // 46 characters long, so that the cut to 40 shows: the header is expected to end in
    // "ALMOXARIFADO CENT".
    const QString longName = QStringLiteral("COMPANHIA DE TESTES DO ALMOXARIFADO CENTRAL SA");
    struct ProfileCase
    {
        bool readsProfile;
        bool hasProfile;
        QString company;
    };
    // Points the profile file at the fixture's own path for this test. The name is put back at the
    // end.
    data::USUARIO.setName(pathOf(QStringLiteral("USUARIO")));
    report.preview = ReportDeclaration::Preview::Never;
    report.header = report::StandardPageHeader{};
    report.header->title = QStringLiteral("LISTAGEM DE TESTE");
    QStringList firstPage;
    // Keeps the texts of page 0 while the recorder is at hand, since the checks come after the run
    // has ended. It replaces the fixture's printer, so `printed` is not updated here.
    shell::run::setReportPrinter(
        [&](const report::PageRecorder &recorder, const report::PrintOptions &) {
            firstPage = recorder.page(0)->texts();
            return true;
        });
    // The previous name survives when the profile is not read, and also when it is read but holds
    // no record. Only a profile that is both read and present replaces it, cut to 40 characters.
    for (const ProfileCase &c : {ProfileCase{false, true, QStringLiteral("ANTES")},
                                 ProfileCase{true, false, QStringLiteral("ANTES")},
                                 ProfileCase{true, true, longName.left(40)}}) {
        writeProfile(c.hasProfile ? longName : QString());
        // The run may overwrite this global, so each case starts again from a known name. "ANTES"
        // in the result then means that the profile step left it alone.
        shell::ShellGlobals::reportHeaderName = QStringLiteral("ANTES");
        report.readsProfile = c.readsProfile;
        answer = -1;
        start();
        ASSERT_TRUE(finished());
        EXPECT_EQ(shell::ShellGlobals::reportHeaderName, c.company);
        EXPECT_TRUE(firstPage.contains(c.company)) << qPrintable(firstPage.join(u'|'));
        EXPECT_TRUE(firstPage.contains(QStringLiteral("LISTAGEM DE TESTE")));
        // This line of the standard header comes from neither the declared title nor the profile,
        // so it is expected in each case.
        EXPECT_TRUE(firstPage.contains(QStringLiteral("CONTROLE DE TREVOLANDIME")));
    }
    shell::ShellGlobals::reportHeaderName.clear();
    data::USUARIO.setName(QString());
}

// The end hook prints its totals once, on the last page and at a fixed place, and only
// when the pages are shown; the unit of the page is the declared one.
TEST_F(RunReportTest, EndHookPrintsTotalsOnlyWhenThePagesShow)
{
    int ends = 0;
    report.page.unit = report::Unit::Millimetres;
    report.end = [&](shell::run::ReportSink &sink) {
        ++ends;
        report::Band total(QStringLiteral("TOTAL"), 10);
        // The total is built when the hook runs, after the last record, so it shows the full count
        // of 60.
        total.addText(QStringLiteral("?TOTAL"), QPointF(0, 0),
                      QStringLiteral("Total: %1").arg(records));
        ASSERT_TRUE(sink.bands());
        sink.printAt(total, QPointF(10, 250));
    };
    // A copy of the page and not a pointer to it, because the recorder belongs to the run and the
    // checks come after its end.
    report::Page last;
    shell::run::setReportPrinter(
        [&](const report::PageRecorder &recorder, const report::PrintOptions &) {
            last = *recorder.page(recorder.pageCount() - 1);
            return true;
        });
    start();
    ASSERT_TRUE(answerBox(QStringLiteral("&Não")));
    ASSERT_TRUE(finished());
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(last.texts().contains(QStringLiteral("Total: 60")));
    EXPECT_EQ(last.setup.unit, report::Unit::Millimetres);

    // A confirmed cancel shows nothing, so no totals either.
    slowTicks();
    start();
    ASSERT_TRUE(answerBox(QStringLiteral("&Não")));
    // `records` goes on from the first run's 60, so 85 means that the second run has done its
    // first slice of 25.
    ASSERT_TRUE(harness.waitFor([&] { return records >= 85; }));
    ASSERT_TRUE(cancel());
    // In this mode the confirmation is the last box: no partial preview is offered, although 25
    // lines at ten a page have already filled two pages.
    ASSERT_TRUE(answerBox(QStringLiteral("&Sim")));
    ASSERT_TRUE(finished());
    // Still 1 from the first run.
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(answer, 2);
}

namespace {

// Each row of the view twice, after `blanks` empty positions (a label run's shape).
class RepeatedRows : public shell::run::RowSource
{
public:
    RepeatedRows(shell::run::RowSource &rows, int blanks) : m_rows(rows), m_blanks(blanks) {}
    // Gives the blank positions first, then each row of the wrapped source twice. With three
    // blanks the calls give blank, blank, blank, row 1, row 1, row 2, row 2 and so on. The repeat
    // does not touch the inner source, so the current record stays in place for the second line.
    Read next() override
    {
        if (m_blanks > 0) {
            --m_blanks;
            blank = true;
            return Read::Row;
        }
        blank = false;
        if (m_second) {
            m_second = false;
            return Read::Row;
        }
        m_second = true;
        return m_rows.next();
    }
    // Tells the record hook whether the position just handed out is an empty one. It holds until
    // the next call of next().
    bool blank = false;

private:
    // Not owned: the view's source has to outlive this wrapper.
    shell::run::RowSource &m_rows;
    // Empty positions still to hand out before the first row.
    int m_blanks;
    // Set while the current record is still owed its second turn.
    bool m_second = false;
};

} // namespace

TEST_F(RunReportTest, DeclaredRowSourceRepeatsAndLeavesPositionsEmpty)
{
    // A plain pointer to an object that the run owns. It is used only inside the record hook,
    // while the run is still reading from the source.
    RepeatedRows *rows = nullptr;
    report.rows = [&](shell::run::RowSource &view) {
        auto made = std::make_unique<RepeatedRows>(view, 3);
        // Noted before the move below, which empties `made` and gives the object to the run.
        rows = made.get();
        return std::unique_ptr<shell::run::RowSource>(std::move(made));
    };
    int blanks = 0;
    // Prints a band for blank positions as well, so they take up room on the page just as rows do.
    report.record = [&](shell::run::ReportSink &sink) {
        ++records;
        blanks += rows->blank;
        sink.print(report::Band(QStringLiteral("detail"), 100));
    };
    start();
    ASSERT_TRUE(answerBox(QStringLiteral("&Não")));
    ASSERT_TRUE(finished());
    // Three blanks plus the 60 records twice each.
    EXPECT_EQ(records, 3 + 120);
    EXPECT_EQ(blanks, 3);
    EXPECT_EQ(printed, 13); // 123 bands, 10 a page
}

// Work files live in a folder of the run's own while it runs, gone at its end.
TEST_F(RunReportTest, WorkFilesLiveInTheRunsOwnFolder)
{
    report.workFiles = {&data::WORK_6};
    QString during;
    // The work file's name is read from inside the run, since the run's context is where the
    // private path is set.
    report.opened = [&](shell::run::ReportSink &) { during = data::WORK_6.name(); };
    start();
    ASSERT_TRUE(answerBox(QStringLiteral("&Não")));
    ASSERT_TRUE(finished());
    // The path checks below would say nothing about an empty name, so the test stops here if the
    // hook did not run.
    ASSERT_FALSE(during.isEmpty());
    EXPECT_TRUE(during.endsWith(QStringLiteral("/WORK_6"))) << qPrintable(during);
    // The run's folder must not be under the working directory, and the next check wants the
    // folder itself gone, not just the file in it.
    EXPECT_FALSE(QFileInfo(during).absolutePath().startsWith(QDir::currentPath()));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(during).absolutePath()));
    EXPECT_NE(data::WORK_6.name(), during); // this context never had the run's name
}

// Points the system's temporary folder elsewhere while it lives.
struct TemporaryFolderAt
{
    // Members are initialised before the constructor's body runs, so this holds the old value by
    // the time the body changes the variable.
    QByteArray saved = qgetenv("TMPDIR");
    explicit TemporaryFolderAt(const QString &folder) { qputenv("TMPDIR", folder.toLocal8Bit()); }
    ~TemporaryFolderAt() { qputenv("TMPDIR", saved); }
};

// A run that needs a work folder and cannot have one (the account's own temporary folder
// is a link, or another account's) stops before it reads anything, naming the folder:
// never the work files' shared names instead, where two runs would mix their rows.
TEST_F(RunReportTest, AWorkFolderThatCannotBeMadeStopsTheRunNamingIt)
{
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    // Declared after the folder it points to, so it is destroyed first: TMPDIR is restored before
    // the folder is removed.
    TemporaryFolderAt temporaryFolder(temporary.path());
    const QString own = privateTempIn(temporary.path());
    ASSERT_TRUE(QDir().mkpath(temporary.filePath(QStringLiteral("alvo"))));
    // The account's folder exists here only as a link to a real folder. Creating files through it
    // would work, so the run has to look at the link itself to refuse it.
    ASSERT_TRUE(QFile::link(temporary.filePath(QStringLiteral("alvo")), own));
    report.workFiles = {&data::WORK_6};
    // The name seen outside the run, for checking at the end that the refused run did not change
    // it.
    const QString shared = data::WORK_6.name();
    bool opened = false;
    // The opened hook must not be reached: the run has to stop before its files are ready for use.
    report.opened = [&](shell::run::ReportSink &) { opened = true; };
    start();
    ASSERT_TRUE(harness.waitFor([&] { return !boxText().isEmpty(); }));
    const QString text = boxText();
    // The message starts with the work file concerned and then names the folder, in the platform's
    // own path style.
    EXPECT_TRUE(text.startsWith(QStringLiteral("WORK_6: A pasta temporária ") +
                                QDir::toNativeSeparators(own) +
                                QStringLiteral(" não é só deste usuário")))
        << qPrintable(text);
    ASSERT_TRUE(harness.press(harness.messageBox(), 1));
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer, 2);
    EXPECT_FALSE(opened);
    EXPECT_EQ(records, 0);
    EXPECT_EQ(printed, -1);
    EXPECT_EQ(data::WORK_6.name(), shared);
    // Nothing may have been created through the link, so its target is still empty.
    EXPECT_TRUE(QDir(temporary.filePath(QStringLiteral("alvo"))).isEmpty());
}

// A long report keeps no page in memory: each is a page file in the temporary folder
// while the pages are shown or printed, and the files go with the run.
TEST_F(RunReportTest, PagesAreTemporaryFilesGoneWithTheRun)
{
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    TemporaryFolderAt temporaryFolder(temporary.path());
    QStringList filesWhilePrinting;
    shell::run::setReportPrinter(
        [&](const report::PageRecorder &recorder, const report::PrintOptions &) {
            // The page files are looked for while the printer holds the pages, which is when they
            // must exist. Only files that are present and under the redirected folder are counted,
            // so six means that each page has its file there.
            for (const QString &file : recorder.pageFiles())
                if (QFileInfo::exists(file) && file.startsWith(temporary.path()))
                    filesWhilePrinting << file;
            // This printer replaces the fixture's, which would otherwise have set the count.
            printed = recorder.pageCount();
            return true;
        });
    start();
    ASSERT_TRUE(answerBox(QStringLiteral("&Não")));
    ASSERT_TRUE(finished());
    EXPECT_EQ(printed, 6);
    EXPECT_EQ(filesWhilePrinting.size(), 6);
    // The account's own folder stays, empty, for the next run.
    EXPECT_EQ(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(privateTempIn(temporary.path())).fileName()});
    EXPECT_TRUE(
        QDir(privateTempIn(temporary.path())).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
}

// A page file that cannot be written (full disk, no temporary folder) is said, and the
// run shows and prints nothing rather than pages with gaps.
TEST_F(RunReportTest, PageFileNotWrittenIsSaidAndNothingShows)
{
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    // A file where the folder should be: no page file can go under it.
    const QString notAFolder = temporary.filePath(QStringLiteral("arquivo"));
    QFile blocker(notAFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TinyDisk full(1024);
    // The plain file makes a case that works on any machine. The full disk is added only when it
    // could be mounted and filled, so the test runs two or four times.
    QStringList temporaries{notAFolder};
    if (full.mounted() && full.fill())
        temporaries << full.path(); // a full disk (a tmpfs, where root may mount one)
    for (const QString &temporaryPath : temporaries) {
        const TemporaryFolderAt missing(temporaryPath);
        for (const QString &button : {QStringLiteral("&Sim"), QStringLiteral("&Não")}) {
            // The three results are set back for each run, so the checks below cannot pass on
            // values from the run before.
            answer = -1;
            printed = -1;
            records = 0;
            start();
            ASSERT_TRUE(answerBox(button));
            // Waits for this particular text, because the failure appears only once the run tries
            // to store a page, some time after the question is answered.
            ASSERT_TRUE(harness.waitFor([&] {
                return boxText().startsWith(QStringLiteral("Não foi possível gravar as páginas"));
            })) << qPrintable(button)
                << " " << qPrintable(boxText());
            EXPECT_EQ(harness.messageBox()->message().caption, QStringLiteral("Relatório"));
            ASSERT_TRUE(harness.press(harness.messageBox(), 1));
            ASSERT_TRUE(finished());
            EXPECT_EQ(answer, 2) << qPrintable(button);
            EXPECT_EQ(printed, -1) << qPrintable(button);
            EXPECT_LT(records, 60) << "the run stops at the first page it cannot keep";
            EXPECT_EQ(harness.find(QStringLiteral("ITPreviewer1"), 0), nullptr);
        }
    }
}

// Calls the last stage directly with pages made by hand, without view or record hook. Two pages
// are printed and answer 1. An empty recorder gives the note, leaves the printer alone and answers
// 2.
TEST_F(RunReportTest, PreviewAndPrintStageAloneNotesAnEmptyRecord)
{
    struct StageCase
    {
        int pages;
        int answer;
        int printed;
    };
    report.preview = ReportDeclaration::Preview::Never;
    for (const StageCase &c : {StageCase{2, 1, 2}, StageCase{0, 2, -1}}) {
        printed = -1;
        // Shared with the run's lambda, which holds its own reference, so the pages last as long
        // as the run needs them.
        auto pages = std::make_shared<report::PageRecorder>();
        // The body is 100 high, exactly one band, so each line printed below takes a page to
        // itself.
        report::BandReport bands(*pages, report::PageSetup{}, QRectF(0, 0, 8000, 100));
        for (int i = 0; i < c.pages; ++i) {
            report::Band line(QStringLiteral("detail"), 100);
            line.addText(QStringLiteral("?L"), QPointF(0, 0), QStringLiteral("linha"));
            bands.print(line);
        }
        // Has to come before the stage starts, so that the last page is closed and counted.
        bands.finish();
        startRun([this, pages]() -> QCoro::Task<> {
            // The stage hands its answer back as a value, so this wrapper stores it in the
            // context's `resposta` for the check on `answer`.
            rt::Context::current().resposta = co_await shell::run::previewAndPrint(report, *pages);
        });
        // Only the empty recorder brings up a box. With pages the stage goes straight to the
        // printer.
        if (c.pages == 0) {
            EXPECT_EQ(boxText(), QStringLiteral("Nada a Imprimir."));
            ASSERT_TRUE(answerBox(QStringLiteral("&Ok")));
        }
        ASSERT_TRUE(finished());
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(printed, c.printed);
    }
}

// Adds the output chooser and the save dialog to the same listing. The inherited SetUp turns
// outputs off, so each test here has to set `outputs` before start().
class RunReportOutputTest : public RunReportTest
{
protected:
    // Picks the row with this text in "Selecione uma Saída".
    bool chooseOutput(const QString &row)
    {
        auto *window = harness.find<report::OutputChooserWindow>(u"OutputChooserWindow"_qs);
        if (!window)
            return false;
        // Rows are matched by the text on show and chosen by their position, so a test does not
        // depend on the order of the outputs.
        for (int i = 0; i < window->list()->count(); ++i)
            if (window->list()->item(i)->text() == row) {
                window->choose(i);
                return true;
            }
        ADD_FAILURE() << "no output " << qPrintable(row);
        return false;
    }
    QFileDialog *saveDialog()
    {
        // Filled in by the predicate on each try, and still null if the wait runs out, which
        // callers check with ASSERT.
        QFileDialog *found = nullptr;
        harness.waitFor(
            [&] { return (found = harness.find<QFileDialog>(u"ReportSaveDialog"_qs)); });
        return found;
    }
    // Folder for the exported files, removed with the fixture. Several tests check that it is
    // still empty.
    QTemporaryDir out;
};

TEST_F(RunReportOutputTest, PdfChosenBeforeThePreviewIsWrittenAfterIt)
{
    report.outputs = ReportDeclaration::Outputs::Files;
    start();
    ASSERT_TRUE(answerBox(QStringLiteral("&Sim")));
    ASSERT_TRUE(chooseOutput(QStringLiteral("PDF")));
    ASSERT_TRUE(closePreview()); // closed without printing: the file is written all the same
    QFileDialog *dialog = saveDialog();
    ASSERT_TRUE(dialog);
    // The dialog proposes the declared `pdfFile`. The test then picks a path of its own, so that
    // the file lands in its temporary folder.
    EXPECT_TRUE(dialog->selectedFiles().value(0).endsWith(u"ListagemDemoFabrican.PDF"_qs));
    EXPECT_EQ(runContext->resposta, 2); // the preview's answer, already while the file is asked
    const QString file = out.filePath(u"ListagemDemoFabrican.PDF"_qs);
    dialog->selectFile(file);
    // QFileDialog declares accept() as protected, while QDialog has it public. The call goes
    // through the base type but, being virtual, still runs the file dialog's version.
    static_cast<QDialog *>(dialog)->accept();
    EXPECT_EQ(boxText(), u"Relatório gravado em "_qs + QDir::toNativeSeparators(file));
    ASSERT_TRUE(answerBox(QStringLiteral("&Ok")));
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(printed, -1);
    ASSERT_TRUE(harness.waitFor([&] { return QFileInfo(file).size() > 0; }))
        << qPrintable(boxText()) << qPrintable(QDir(out.path()).entryList().join(u' '));
    const QString info = pdfToolOutput(u"pdfinfo"_qs, {file});
    // With no `documentName` declared, Subject and Producer both carry the report's name.
    EXPECT_TRUE(info.contains(QRegularExpression(u"Subject:\\s+ListagemDemoFabricantes"_qs)))
        << qPrintable(info);
    EXPECT_TRUE(info.contains(QRegularExpression(u"Producer:\\s+ListagemDemoFabricantes"_qs)))
        << qPrintable(info);
    EXPECT_TRUE(info.contains(QRegularExpression(u"Creator:\\s+estoque"_qs))) << qPrintable(info);
    EXPECT_TRUE(info.contains(QRegularExpression(u"Pages:\\s+6"_qs))) << qPrintable(info);
    const QString text = pdfToolOutput(u"pdftotext"_qs, {file, u"-"_qs});
    // pdftotext ends each page with a form feed, so their number is the number of pages.
    EXPECT_EQ(text.count(QChar(u'\f')), 6);
    EXPECT_FALSE(text.trimmed().isEmpty());
}

// A report whose job name differs from its document's names the PDF by the document.
TEST_F(RunReportOutputTest, DocumentNameNamesThePdfInPlaceOfTheJob)
{
    report.outputs = ReportDeclaration::Outputs::Files;
    report.documentName = u"RelatorioDemo_1"_s;
    start();
    ASSERT_TRUE(answerBox(QStringLiteral("&Sim")));
    ASSERT_TRUE(chooseOutput(QStringLiteral("PDF")));
    ASSERT_TRUE(closePreview());
    QFileDialog *dialog = saveDialog();
    ASSERT_TRUE(dialog);
    const QString file = out.filePath(u"ListagemDemoFabrican.PDF"_qs);
    dialog->selectFile(file);
    static_cast<QDialog *>(dialog)->accept();
    ASSERT_TRUE(answerBox(QStringLiteral("&Ok")));
    ASSERT_TRUE(finished());
    ASSERT_TRUE(harness.waitFor([&] { return QFileInfo(file).size() > 0; }));
    const QString info = pdfToolOutput(u"pdfinfo"_qs, {file});
    EXPECT_TRUE(info.contains(QRegularExpression(u"Subject:\\s+RelatorioDemo_1"_qs)))
        << qPrintable(info);
    EXPECT_TRUE(info.contains(QRegularExpression(u"Producer:\\s+RelatorioDemo_1"_qs)))
        << qPrintable(info);
}

// Every file output chosen in "Selecione uma Saída" says, once written after the
// preview ("Sair" in its menu, or "Sai sem imprimir"), where the report went.
TEST_F(RunReportOutputTest, EveryOutputChosenBeforeThePreviewSaysWhereItWasSaved)
{
    report.outputs = ReportDeclaration::Outputs::Files;
    struct SaveCase
    {
        const char *output;
        const char *file;
        // How the preview is left: through its menu, or with the button that leaves without
        // printing. The file must be written after either.
        bool byMenu;
    };
    for (const SaveCase &c :
         {SaveCase{"PDF", "relatorio.pdf", true}, SaveCase{"TEXTO", "relatorio.txt", false},
          SaveCase{"HTML", "relatorio.htm", false}}) {
        SCOPED_TRACE(c.output);
        answer = -1;
        start();
        ASSERT_TRUE(answerBox(QStringLiteral("&Sim")));
        ASSERT_TRUE(chooseOutput(QString::fromLatin1(c.output)));
        QWidget *preview = harness.find(QStringLiteral("ITPreviewer1"));
        ASSERT_TRUE(preview);
        if (c.byMenu) { // "&Arquivo", "&Sair"
            auto *menu = preview->findChild<QMenuBar *>();
            ASSERT_TRUE(menu);
            QAction *file = menu->actions().value(0);
            ASSERT_TRUE(file && file->menu());
            // The first entry of the menu bar is clicked at the centre of the area it is drawn in,
            // as a user would do it.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(file).center());
            // The key has to go to an open menu, where S is the mnemonic of "&Sair".
            ASSERT_TRUE(harness.waitFor([&] { return file->menu()->isVisible(); }));
            QTest::keyClick(file->menu(), Qt::Key_S);
        } else {
            ASSERT_TRUE(harness.click(u"?CancelButton"_qs)); // "Sai sem imprimir"
        }
        const QString file = out.filePath(QString::fromLatin1(c.file));
        ASSERT_TRUE(SaveDialogAnswer(harness).saveAs(file));
        win::MessageBox *box = harness.messageBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->message().text.toStdString(),
                  (u"Relatório gravado em "_qs + QDir::toNativeSeparators(file)).toStdString());
        EXPECT_EQ(box->message().icon, win::Icon::Information);
        // No waiting is needed here: the box says that the file was saved, so it must already have
        // its content.
        EXPECT_GT(QFileInfo(file).size(), 0);
        ASSERT_TRUE(answerBox(QStringLiteral("&Ok")));
        ASSERT_TRUE(finished());
        EXPECT_EQ(answer, 2);
        EXPECT_EQ(printed, -1);
    }
}

// Rejecting the save dialog ends the run without a further message, so finished() follows with no
// box to answer.
TEST_F(RunReportOutputTest, CancelledSaveDialogWritesNothing)
{
    report.outputs = ReportDeclaration::Outputs::Files;
    start();
    ASSERT_TRUE(answerBox(QStringLiteral("&Sim")));
    ASSERT_TRUE(chooseOutput(QStringLiteral("TEXTO")));
    ASSERT_TRUE(closePreview());
    QFileDialog *dialog = saveDialog();
    ASSERT_TRUE(dialog);
    dialog->reject();
    ASSERT_TRUE(finished());
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(RunReportOutputTest, ChooserOffersWhatTheDeclarationSays)
{
    struct OutputsCase
    {
        ReportDeclaration::Outputs outputs;
        int rows;
    };
    // Files gives the printer, PDF, TEXTO and HTML, hence four rows. PrinterOnly leaves just the
    // printer, but the chooser is shown all the same.
    for (const OutputsCase &c : {OutputsCase{ReportDeclaration::Outputs::Files, 4},
                                 OutputsCase{ReportDeclaration::Outputs::PrinterOnly, 1}}) {
        answer = -1;
        records = 0;
        report.outputs = c.outputs;
        start();
        ASSERT_TRUE(answerBox(QStringLiteral("&Sim")));
        auto *window = harness.find<report::OutputChooserWindow>(u"OutputChooserWindow"_qs);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->list()->count(), c.rows);
        window->cancel(); // nothing is read
        ASSERT_TRUE(finished());
        EXPECT_EQ(records, 0);
        EXPECT_EQ(answer, 2);
    }
}

// "Selecione uma Saída" from the keyboard: Esc is its Cancela (nothing read, nothing
// written, the run ends cancelled); Return in the list chooses the highlighted output.
TEST_F(RunReportOutputTest, EscCancelsTheChooserAndReturnChoosesTheHighlightedOutput)
{
    report.outputs = ReportDeclaration::Outputs::Files;
    // Returns the chooser once its list has the keyboard focus, or null if that does not happen.
    // Focus arrives asynchronously, so it is asked for again on each try until the list reports
    // it.
    const auto chooserWithTheKeyboard = [this]() -> report::OutputChooserWindow * {
        auto *window = harness.find<report::OutputChooserWindow>(u"OutputChooserWindow"_qs);
        if (!window || !harness.waitFor([&] {
                if (!window->list()->hasFocus()) { // the clerk clicks into it
                    window->list()->activateWindow();
                    window->list()->setFocus();
                }
                return window->list()->hasFocus();
            }))
            return nullptr;
        return window;
    };
    start();
    ASSERT_TRUE(answerBox(QStringLiteral("&Sim")));
    report::OutputChooserWindow *window = chooserWithTheKeyboard();
    ASSERT_TRUE(window);
    // Sent to the native window, not to a widget, so the key takes the usual route to whatever has
    // the focus.
    QTest::keyClick(window->window()->windowHandle(), Qt::Key_Escape);
    ASSERT_TRUE(finished());
    EXPECT_EQ(records, 0);
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(printed, -1);
    EXPECT_FALSE(harness.find(u"ITPreviewer1"_qs, 200));
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());

    answer = -1;
    start();
    ASSERT_TRUE(answerBox(QStringLiteral("&Sim")));
    window = chooserWithTheKeyboard();
    ASSERT_TRUE(window);
    QTest::keyClick(window->window()->windowHandle(), Qt::Key_End); // PDF, the last row
    // An ASSERT, so that Return is not sent while another output is highlighted.
    ASSERT_EQ(window->list()->currentItem()->text(), u"PDF"_qs);
    QTest::keyClick(window->window()->windowHandle(), Qt::Key_Return);
    ASSERT_TRUE(closePreview());
    QFileDialog *dialog = saveDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->selectedFiles().value(0).endsWith(u"ListagemDemoFabrican.PDF"_qs));
    // Reaching the save dialog already proves that the PDF was chosen, so no file needs to be
    // written.
    dialog->reject();
    ASSERT_TRUE(finished());
    // The cancelled run read nothing, so all 60 come from the second one.
    EXPECT_EQ(records, 60);
}

// The printer row leads to the preview like the others, but closing the preview ends the run with
// no save dialog. All 60 records are still read.
TEST_F(RunReportOutputTest, PrinterChosenPreviewsAndExportsNothing)
{
    report.outputs = ReportDeclaration::Outputs::Files;
    start();
    ASSERT_TRUE(answerBox(QStringLiteral("&Sim")));
    ASSERT_TRUE(chooseOutput(report::printerChoiceText()));
    ASSERT_TRUE(closePreview());
    ASSERT_TRUE(finished());
    EXPECT_EQ(records, 60);
    EXPECT_FALSE(harness.find<QFileDialog>(u"ReportSaveDialog"_qs, 200));
}

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb shell_tests --gtest_filter=*Screenshot*
TEST_F(RunReportTest, Screenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    // Keeps the progress window on screen after the first slice, long enough to be captured.
    slowTicks();
    report.header = report::StandardPageHeader{};
    report.header->title = QStringLiteral("LISTAGEM DE FABRICANTES");
    report.headerAt = QPointF(250, 250);
    shell::ShellGlobals::reportHeaderName = QStringLiteral("ALMOXARIFADO CENTRAL LTDA");
    // Leaves room above the lines for the header placed at 250. It has to be set before start(),
    // which builds the body from it.
    bodyTop = 1450;
    start();
    ASSERT_TRUE(answerBox(QStringLiteral("&Sim")));
    ASSERT_TRUE(harness.waitFor([&] { return records >= 25; }));
    QWidget *window = harness.find(QStringLiteral("ListagemDemoFabricantes"));
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->grab().save(QDir(dir).filePath(QStringLiteral("ReportProgress.png"))));
    QWidget *preview = harness.find(QStringLiteral("ITPreviewer1"));
    ASSERT_TRUE(preview);
    // Gives the preview time to draw itself before it is captured.
    harness.settle(500);
    EXPECT_TRUE(preview->grab().save(QDir(dir).filePath(QStringLiteral("ReportPreview.png"))));
    preview->close();
    ASSERT_TRUE(finished());
    shell::ShellGlobals::reportHeaderName.clear();
}
