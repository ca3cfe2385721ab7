/*
 * Drives the chooser of report outputs, its window and the save dialog as a user would, with
 * clicks, key rows and closing instead of calls to their insides. The window tests show the
 * window, put a spy on its answer, act once and then read the choice the spy caught. The save
 * dialog tests ask a generator for its properties, look the dialog up among the open windows and
 * answer it. The last one goes on to a whole export, whose steps run while the test waits in the
 * event loop.
 */
#include "Patience.h"
#include "SampleReport.h"
#include "TempFolderTest.h"

#include "platform/report/HtmlGenerator.h"
#include "platform/report/OutputChooserWindow.h"
#include "platform/report/PageExporter.h"
#include "platform/report/PdfGenerator.h"
#include "platform/report/TextGenerator.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace report;

namespace {

// The order of adding matters: the window lists the generators in this order and at() counts in it
// from 0, so at(1) is HTML and at(2) is PDF below.
void addStandardOutputs(ReportOutputChooser &chooser)
{
    chooser.add(std::make_unique<TextGenerator>());
    chooser.add(std::make_unique<HtmlGenerator>());
    chooser.add(std::make_unique<PdfGenerator>());
}

QStringList rows(QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Works because askProperties() returns with the dialog still open, so the test can look for it
// afterwards. Gives null when no file dialog is visible, which the callers check before using it.
QFileDialog *openSaveDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto dialog = qobject_cast<QFileDialog *>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

} // namespace

TEST(ReportOutputChooser, NamesInOrderAndLookUp)
{
    ReportOutputChooser chooser;
    addStandardOutputs(chooser);
    EXPECT_EQ(chooser.count(), 3);
    EXPECT_EQ(chooser.namesInOrder(), (QStringList{u"HTML"_qs, u"PDF"_qs, u"TEXTO"_qs}));
    // Names are numbered from 1 in sorted order, unlike at(). HTML is 1, PDF 2 and TEXTO 3, so 4
    // lies past the end and gives an empty name.
    EXPECT_EQ(chooser.generatorName(3), u"TEXTO"_qs);
    EXPECT_EQ(chooser.generatorName(4), QString());
    // The look-up ignores case and trailing blanks, and gives null for a name that was not added.
    EXPECT_EQ(chooser.generator(u"pdf   "_qs), &chooser.at(2));
    EXPECT_EQ(chooser.generator(u"XLS"_qs), nullptr);
}

TEST(OutputChooserWindow, ListsThePrinterAndTheGenerators)
{
    ReportOutputChooser chooser;
    addStandardOutputs(chooser);
    auto *window = new OutputChooserWindow(chooser, true);
    window->show();
    EXPECT_EQ(window->windowTitle(), u"Selecione uma Saída"_qs);
    EXPECT_EQ(rows(window->list()),
              (QStringList{u"Impressora"_qs, u"TEXTO"_qs, u"HTML"_qs, u"PDF"_qs}));
    QSignalSpy spy(window, &OutputChooserWindow::chosen);
    // The printer takes row 0 and pushes the generators down by one: row 3 is PDF, which is at(2)
    // in the chooser.
    window->list()->setCurrentRow(3);
    QTest::mouseClick(window->findChild<QPushButton *>(u"?OkButton"_qs), Qt::LeftButton);
    ASSERT_EQ(spy.size(), 1);
    auto choice = spy[0][0].value<OutputChoice>();
    EXPECT_EQ(choice.kind, OutputChoice::Kind::Generator);
    EXPECT_EQ(choice.generator, &chooser.at(2));
    QApplication::processEvents();
}

TEST(OutputChooserWindow, PrinterCancelAndClosing)
{
    ReportOutputChooser none; // the ranking grids register no generator
    // Each way to leave the window, with the answer it must give. Closing the window by its frame
    // counts as cancelling, so a caller gets an answer in that case too.
    struct Case
    {
        std::function<void(OutputChooserWindow *)> act;
        OutputChoice::Kind expected;
    } cases[] = {
        {[](OutputChooserWindow *w) { w->choose(0); }, OutputChoice::Kind::Printer},
        {[](OutputChooserWindow *w) {
             QTest::mouseClick(w->findChild<QPushButton *>(u"?CancelButton"_qs), Qt::LeftButton);
         },
         OutputChoice::Kind::Cancelled},
        {[](OutputChooserWindow *w) { w->close(); }, OutputChoice::Kind::Cancelled},
    };
    for (const auto &c : cases) {
        // A new window for each case, since an answer ends the life of the one before.
        auto *window = new OutputChooserWindow(none, true);
        window->show();
        EXPECT_EQ(rows(window->list()), QStringList{u"Impressora"_qs});
        QSignalSpy spy(window, &OutputChooserWindow::chosen);
        c.act(window);
        // Exactly one answer: a button that also closes the window must not report a second time.
        ASSERT_EQ(spy.size(), 1);
        EXPECT_EQ(spy[0][0].value<OutputChoice>().kind, c.expected);
        QApplication::processEvents();
    }
}

TEST(OutputChooserWindow, AskAnswersThroughTheCallback)
{
    ReportOutputChooser chooser;
    addStandardOutputs(chooser);
    // The callback writes here by reference, so this has to be declared before the window is asked
    // for.
    std::optional<OutputChoice> answer;
    // QPointer turns null when the window is destroyed, which the last check relies on.
    QPointer<OutputChooserWindow> window =
        OutputChooserWindow::ask(chooser, false, nullptr, [&](OutputChoice c) { answer = c; });
    // The rows need their final places on screen before visualItemRect() can tell where to click.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(rows(window->list()), (QStringList{u"TEXTO"_qs, u"HTML"_qs, u"PDF"_qs}));
    // Without the printer the rows match at() directly, so row 1 is HTML. The rectangle is in the
    // viewport's coordinates, and so the mouse events go to the viewport and not to the list
    // itself.
    const QPoint row = window->list()->visualItemRect(window->list()->item(1)).center();
    // A real double click starts with a press on the same row.
    QTest::mousePress(window->list()->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(window->list()->viewport(), Qt::LeftButton, {}, row);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->generator, &chooser.at(1));
    QApplication::processEvents();
    // processEvents() does not deliver a deleteLater() posted outside a running event loop, so the
    // deferred deletions are sent by hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
}

class SaveDialogTest : public TempFolderTest
{
};

TEST_F(SaveDialogTest, CancelWritesNothing)
{
    PdfGenerator pdf;
    pdf.setDefaultFileName(pathOf(u"ListagemEstoqueProdu.PDF"_qs));
    QSignalSpy spy(&pdf, &ReportGenerator::propertiesAnswered);
    pdf.askProperties();
    QFileDialog *dialog = openSaveDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"Salva em qual arquivo ?"_qs);
    dialog->reject();
    ASSERT_EQ(spy.size(), 1);
    EXPECT_FALSE(spy[0][0].toBool());
    // The default name is just a proposal: after a cancel it must not have become the output file.
    EXPECT_TRUE(pdf.outputFile().isEmpty());
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files).isEmpty());
    QApplication::processEvents();
}

TEST_F(SaveDialogTest, ChosenFileThenExportWithProgress)
{
    PageRecorder recorder;
    SampleReport::record(recorder, folder());
    TextGenerator text;
    QSignalSpy answered(&text, &ReportGenerator::propertiesAnswered);
    text.askProperties();
    QFileDialog *dialog = openSaveDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->selectFile(pathOf(u"saida"_qs));
    // QFileDialog::accept() is protected, so it is reached through the public one of QDialog. The
    // call is virtual and still runs the file dialog's own code.
    static_cast<QDialog *>(dialog)->accept();
    ASSERT_EQ(answered.size(), 1);
    EXPECT_TRUE(answered[0][0].toBool());
    // The name was chosen without an extension, and the generator's own is added to it.
    EXPECT_EQ(text.outputFile(), pathOf(u"saida.txt"_qs));

    auto *exporter = new PageExporter(recorder, {0, 2}, text);
    QSignalSpy finished(exporter, &PageExporter::finished);
    QStringList pageTexts;
    QPointer<ExportProgressWindow> window = exporter->progressWindow();
    exporter->start();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), u"Exportando para"_qs);
    EXPECT_EQ(window->findChild<QLabel *>(u"?ExportTarget"_qs)->text(),
              u"Exportando para saida.txt"_qs);
    // Read straight after start(), when no page is done yet: the export goes on in the event loop
    // that the wait below runs. The total counts the pages asked for, 2, and not those recorded.
    EXPECT_EQ(window->pageText(), u"Pág. 0 de 2"_qs);
    ASSERT_TRUE(finished.wait(testing_patience::limit));
    EXPECT_TRUE(finished[0][0].toBool());
    EXPECT_EQ(text.writtenFiles(), QStringList{pathOf(u"saida.txt"_qs)});
    QApplication::processEvents();
    EXPECT_FALSE(window); // closed and gone
}
