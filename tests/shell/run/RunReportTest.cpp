#include "RunFixture.h"

#include "shell/ProgramGlobals.h"
#include "shell/run/RunReport.h"

#include "data/files/FABRICAN.h"
#include "platform/files/Files.h"
#include "platform/files/view/View.h"
#include "platform/report/BandReport.h"
#include "platform/report/OutputChooserWindow.h"
#include "platform/report/PageRecorder.h"
#include "platform/report/PrintOptions.h"
#include "platform/win/MessageBox.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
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
        report.view = [this](files::View &view) {
            view.setOrder(QStringLiteral("+FAB:CODFABRICANTE"));
            view.setFilter(
                QStringLiteral("FAB:CODFABRICANTE >= Numero1 AND FAB:CODFABRICANTE <= Numero2"));
            if (check)
                view.setPredicate(check);
        };
        report.open = [this](report::PageRecorder &pages) {
            sink = std::make_unique<report::BandReport>(pages, report::PageSetup{},
                                                        QRectF(0, 0, 8000, perPage * 100));
        };
        report.record = [this] {
            ++records;
            report::Band line(QStringLiteral("detail"), 100);
            line.addText(QStringLiteral("?NOME"), QPointF(0, 0),
                         FABRICAN.rec().NOMEFABRICANTE.clipped());
            sink->print(line);
        };
        report.close = [this] { sink->finish(); };
        shell::run::setReportPrinter(
            [this](const report::PageRecorder &recorder, const report::PrintOptions &options) {
                printed = options.pages.isEmpty() ? recorder.pageCount() : options.pages.size();
                return true;
            });
        shell::run::reportTickInterval = 20;
    }
    void TearDown() override
    {
        shell::run::setReportPrinter({});
        shell::run::reportTickInterval = 50;
        RunFixture::TearDown();
    }

    void start()
    {
        startRun([this] { return shell::run::runReport(report); });
    }
    // Presses the box's button with this caption.
    bool answerBox(const QString &caption)
    {
        win::MessageBox *box = harness.messageBox();
        if (!box)
            return false;
        for (const win::MessageButton &b : box->message().buttonList())
            if (b.caption == caption)
                return harness.press(box, b.answer);
        ADD_FAILURE() << "no button " << qPrintable(caption);
        return false;
    }
    QString boxText()
    {
        win::MessageBox *box = harness.messageBox();
        return box ? box->message().text : QString();
    }
    bool closePreview()
    {
        QWidget *preview = harness.find(QStringLiteral("ITPreviewer1"));
        return preview && preview->close();
    }
    // Slow ticks, so that a test acts between two slices.
    void slowTicks() { shell::run::reportTickInterval = 400; }
    bool cancel() { return harness.click(QStringLiteral("?PROGRESS:CANCEL")); }

    ReportDeclaration report;
    std::unique_ptr<report::BandReport> sink;
    std::function<bool()> check;
    int perPage = 10;
    int records = 0;
    int printed = -1;
};

TEST_F(RunReportTest, NoPreviewPrintsEveryPage)
{
    start();
    ASSERT_TRUE(answerBox(QStringLiteral("&Não")));
    ASSERT_TRUE(finished());
    EXPECT_EQ(records, 60);
    EXPECT_EQ(printed, 6);
    EXPECT_EQ(answer, 1);
}

TEST_F(RunReportTest, PreviewQuestionCancelEndsWithoutReading)
{
    start();
    ASSERT_TRUE(answerBox(QStringLiteral("&Cancela")));
    ASSERT_TRUE(finished());
    EXPECT_EQ(records, 0);
    EXPECT_EQ(answer, 2);
}

TEST_F(RunReportTest, EmptyRangeGivesTheNoteOfItsMode)
{
    struct EmptyCase
    {
        QString button;
        QString note;
    };
    for (const EmptyCase &c :
         {EmptyCase{QStringLiteral("&Sim"), QStringLiteral("Sem Previsão.")},
          EmptyCase{QStringLiteral("&Não"), QStringLiteral("Nada a Imprimir.")}}) {
        answer = -1;
        shell::SelectionRanges::Numero1 = 900;
        start();
        ASSERT_TRUE(answerBox(c.button));
        EXPECT_EQ(boxText(), c.note);
        ASSERT_TRUE(answerBox(QStringLiteral("&Ok")));
        ASSERT_TRUE(finished());
        EXPECT_EQ(answer, 2);
        EXPECT_EQ(printed, -1);
    }
}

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
    EXPECT_EQ(box->message().defaultAnswer(), 2);
    ASSERT_TRUE(harness.press(box, 2));
    ASSERT_TRUE(harness.waitFor([&] { return records >= 50; }));
    EXPECT_EQ(records % 25, 0);
    ASSERT_TRUE(closePreview());
    ASSERT_TRUE(finished());
    EXPECT_EQ(records, 60);
    EXPECT_EQ(answer, 2); // shown, not printed
}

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
    harness.settle(150);
    EXPECT_LE(records, 28);
    // The partial preview shows what was printed.
    ASSERT_TRUE(cancel());
    ASSERT_TRUE(answerBox(QStringLiteral("&Sim")));
    ASSERT_TRUE(answerBox(QStringLiteral("&Sim")));
    ASSERT_TRUE(closePreview());
    ASSERT_TRUE(finished());
    EXPECT_LT(records, 60);
}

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
    auto declared = report.view;
    report.view = [declared](files::View &view) {
        declared(view);
        view.setBatchSize(5); // the filter is applied again at every fetch
    };
    slowTicks();
    start();
    ASSERT_TRUE(answerBox(QStringLiteral("&Não")));
    ASSERT_TRUE(harness.waitFor([&] { return records >= 25; }));
    shell::SelectionRanges::Numero2 = 30; // another selection window
    ASSERT_TRUE(finished());
    EXPECT_EQ(records, 60);
}

namespace {

QString reportToolOutput(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    tool.waitForFinished(10000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

} // namespace

class RunReportOutputTest : public RunReportTest
{
protected:
    // Picks the row with this text in "Selecione uma Saída".
    bool chooseOutput(const QString &row)
    {
        auto *window = harness.find<report::OutputChooserWindow>(u"OutputChooserWindow"_qs);
        if (!window)
            return false;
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
        QFileDialog *found = nullptr;
        harness.waitFor(
            [&] { return (found = harness.find<QFileDialog>(u"ReportSaveDialog"_qs)); });
        return found;
    }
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
    EXPECT_TRUE(dialog->selectedFiles().value(0).endsWith(u"ListagemDemoFabrican.PDF"_qs));
    const QString file = out.filePath(u"ListagemDemoFabrican.PDF"_qs);
    dialog->selectFile(file);
    static_cast<QDialog *>(dialog)->accept();
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(printed, -1);
    ASSERT_TRUE(harness.waitFor([&] { return QFileInfo(file).size() > 0; }, 1500))
        << qPrintable(boxText()) << qPrintable(QDir(out.path()).entryList().join(u' '));
    harness.settle(100);
    const QString info = reportToolOutput(u"pdfinfo"_qs, {file});
    EXPECT_TRUE(info.contains(QRegularExpression(u"Subject:\\s+ListagemDemoFabricantes"_qs)))
        << qPrintable(info);
    EXPECT_TRUE(info.contains(QRegularExpression(u"Producer:\\s+ListagemDemoFabricantes"_qs)))
        << qPrintable(info);
    EXPECT_TRUE(info.contains(QRegularExpression(u"Creator:\\s+estoque"_qs))) << qPrintable(info);
    EXPECT_TRUE(info.contains(QRegularExpression(u"Pages:\\s+6"_qs))) << qPrintable(info);
    const QString text = reportToolOutput(u"pdftotext"_qs, {file, u"-"_qs});
    EXPECT_EQ(text.count(QChar(u'\f')), 6);
    EXPECT_FALSE(text.trimmed().isEmpty());
}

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
    slowTicks();
    start();
    ASSERT_TRUE(answerBox(QStringLiteral("&Sim")));
    ASSERT_TRUE(harness.waitFor([&] { return records >= 25; }));
    QWidget *window = harness.find(QStringLiteral("ListagemDemoFabricantes"));
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->grab().save(QDir(dir).filePath(QStringLiteral("ReportProgress.png"))));
    QWidget *preview = harness.find(QStringLiteral("ITPreviewer1"));
    ASSERT_TRUE(preview);
    harness.settle(500);
    EXPECT_TRUE(preview->grab().save(QDir(dir).filePath(QStringLiteral("ReportPreview.png"))));
    preview->close();
    ASSERT_TRUE(finished());
}
