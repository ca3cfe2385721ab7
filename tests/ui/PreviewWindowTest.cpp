/*
 * Drives the report preview as a user would and checks what it hands back to its caller. The
 * fixture records three pages, queues them and starts ITPreviewer1 as a coroutine; the test then
 * clicks and types through the harness until the answer lands in result. An answer of 1 means that
 * the caller should print the queue, which now holds the chosen pages and perhaps a printer or
 * file; 0 means cancelled, with the queue emptied. Tests that open the preview again must first
 * reset result and refill the queue.
 */
#include "IniFolderTest.h"
#include "PreviewFixture.h"
#include "StationPrinters.h"
#include "WindowHarness.h"

#include "platform/report/HtmlGenerator.h"
#include "platform/report/PdfGenerator.h"
#include "platform/report/PrinterOutput.h"
#include "platform/report/ReportOutputChooser.h"
#include "platform/report/TextGenerator.h"
#include "platform/rt/Context.h"
#include "platform/win/MessageBox.h"
#include "ui/preview/ITPreviewer1.h"
#include "ui/preview/PageView.h"
#include "ui/preview/PreviewWindow.h"
#include "ui/preview/PrinterChooser.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QWheelEvent>

using namespace ui;

namespace {

// A generator that only has a name, for the export buttons.
class NamedGenerator : public report::ReportGenerator
{
public:
    // The name is the only thing that varies. The steps below accept anything and write nothing,
    // so this generator suits tests that look at the buttons and do not export.
    explicit NamedGenerator(QString name) : m_name(std::move(name)) {}
    QString displayName() const override { return m_name; }
    QString fileFilter() const override { return m_name + u" (*.*)"_qs; }
    QString defaultSuffix() const override { return u"out"_qs; }
    bool begin(int) override { return true; }
    bool addPage(const report::Page &) override { return true; }
    bool finish() override { return true; }

private:
    QString m_name;
};

// Finds the visible file dialog among the top-level windows. It gives null while none is open, so
// tests can poll it with waitFor until the dialog appears.
QFileDialog *openSaveDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto dialog = qobject_cast<QFileDialog *>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

} // namespace

// Holds the recorded pages, the queue and the preview's answer for one test, with helpers for
// opening, typing and printing. The INI files lie in the temporary folder, so the placement and
// column widths a preview stores are seen only within the same test.
class PreviewWindowTest : public IniFolderTest
{
protected:
    void SetUp() override
    {
        IniFolderTest::SetUp();
        PreviewFixture::record(recorder, 3);
        queue.pages = PreviewFixture::allPages(recorder);
    }
    void TearDown() override
    {
        // The hook set by answerPrinterDialog captures this fixture, so it must be gone before the
        // fixture is.
        PrinterChooser::setHook(nullptr);
        IniFolderTest::TearDown();
    }

    // Starts the preview as a report does; the answer lands in `result`. Not maximised
    // unless asked, as the offscreen screen maximises a moment after the window opened.
    PreviewWindow *open(PreviewOptions options = {}, bool maximised = false)
    {
        // The separate argument wins over whatever the options say about opening maximised.
        options.maximised = maximised;
        h.start([this, options]() -> QCoro::Task<> {
            // The preview changes the queue itself, so after the answer the tests read the chosen
            // pages and printer from the same member. The co_await comes back only when the
            // preview is over.
            result = co_await ITPreviewer1(*shown, queue, options);
        });
        auto *window = h.find<PreviewWindow>(u"ITPreviewer1"_qs);
        // Null means that no usable window came up. Tests assert on it before they touch the
        // window.
        if (window && !h.delivered()) // the open step queued once the window has its size
            return nullptr;
        return window;
    }
    // Waits until the coroutine has stored an answer, which happens only after the preview has
    // ended; result and queue are final from then on.
    bool finished()
    {
        return h.waitFor([&] { return result.has_value(); });
    }
    // The printer dialog answered without showing it.
    void answerPrinterDialog(std::optional<PrinterTarget> answer)
    {
        PrinterChooser::setHook(
            [this, answer](QWidget *) -> QCoro::Task<std::optional<PrinterTarget>> {
                // Counts the times the preview asks for a printer, so a test can also prove that
                // it did not ask.
                ++printerDialogs;
                co_return answer;
            });
    }
    // Types into the named entry and presses Return, which makes the preview act on the text.
    // False means that the entry was not found or did not take the text.
    bool enter(const QString &control, const QString &text)
    {
        auto *entry = h.find<QLineEdit>(control);
        if (!entry || !h.type(entry, text))
            return false;
        QTest::keyClick(entry, Qt::Key_Return);
        return true;
    }
    QString status(const QString &zone) { return h.find<QLabel>(zone)->text(); }
    // Plays the caller's part after an answer of 1: it prints the queued pages, in queue order,
    // into a PDF that can be read back.
    void printQueue(const QString &pdf)
    {
        report::PrintOptions options;
        options.pages = queue.pages;
        options.outputFile = pdf;
        QString error;
        ASSERT_TRUE(report::PrinterOutput::print(recorder, options, &error)) << error.toStdString();
    }

    report::PageRecorder recorder;
    // A pointer, so that a test can open the preview on another recorder without changing open().
    report::PageRecorder *shown = &recorder; // the pages the preview opens on
    // Goes in with the pages to preview and comes back with the pages to print.
    PreviewQueue queue;
    // Has no value while the preview is open.
    std::optional<int> result;
    int printerDialogs = 0;
    WindowHarness h; // last: closes the preview before the pages go
};

TEST_F(PreviewWindowTest, EmptyQueueAnswersZeroWithoutAWindow)
{
    PreviewQueue empty;
    // With no pages there is nothing to show, so the answer is 0 at once.
    EXPECT_EQ(h.result(ITPreviewer1(recorder, empty)), std::optional<int>(0));
    EXPECT_TRUE(empty.pages.isEmpty());
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<PreviewWindow *>(w), nullptr);
}

TEST_F(PreviewWindowTest, OpensOnPageOneWithTheListAndTheStatus)
{
    PreviewWindow *window = open({}, true);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(window->windowTitle(), u"Previsão do Relatório"_qs);
    EXPECT_EQ(rt::Context::current().procedureQueue(), QStringList{}); // not the preview's context
    EXPECT_EQ(window->currentPage(), 0);
    EXPECT_EQ(h.find<QLabel>(u"?OFSTRING"_qs)->text(), u"de 3"_qs);
    // The status shows the sum of the page sizes divided by 1024, with one decimal.
    const qint64 total = recorder.pageSize(0) + recorder.pageSize(1) + recorder.pageSize(2);
    EXPECT_EQ(status(u"StatusPages"_qs),
              u"  3 págs., %1Kb"_qs.arg(QString::number(total / 1024.0, 'f', 1)));
    auto *list = h.find<QTreeView>(u"?List2"_qs);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->model()->rowCount(), 3);
    EXPECT_EQ(list->model()->headerData(1, Qt::Horizontal).toString(), u"Página"_qs);
    EXPECT_EQ(list->model()->headerData(2, Qt::Horizontal).toString(), u"Tamanho"_qs);
    EXPECT_EQ(list->currentIndex().row(), 0);
    // The mark button shows only without the list.
    EXPECT_EQ(h.find(u"?TogglePrintButton"_qs, 0), nullptr);
    // Switches the page list off, which brings up the mark button in its place.
    h.click(u"?ITP:ShowPageList"_qs);
    EXPECT_NE(h.find(u"?TogglePrintButton"_qs), nullptr);
    EXPECT_FALSE(list->isVisible());
    // A preview of one page cannot be paged.
    EXPECT_TRUE(h.find<QSpinBox>(u"?ITP:CurrentPage"_qs)->isEnabled());
    h.click(u"?CancelButton"_qs);
    ASSERT_TRUE(finished());
}

// A long report's pages come back from their page files: the preview shows each as the
// same page kept in memory would show, accents, bold headings, rules and shading included.
TEST_F(PreviewWindowTest, PagesReadFromTheirFilesShowAsRecorded)
{
    report::PageRecorder files(report::PageRecorder::Storage::TemporaryFiles, folder());
    PreviewFixture::record(files, 3);
    // One file per page proves that the pages really lie on disk, so the comparisons below do not
    // look at memory by mistake.
    ASSERT_EQ(files.pageFiles().size(), 3);
    shown = &files;
    PreviewWindow *window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(h.click(u"?Zoom100Percent"_qs));
    // A picture taken before the zoom and its layout have settled could show the old size, hence
    // the two waits.
    ASSERT_TRUE(h.waitFor([&] { return window->zoom() == 100; }));
    ASSERT_TRUE(h.delivered()); // the layout the new zoom asked for
    PageView *view = window->pageView();
    const QImage page = view->grab(view->pageRect()).toImage();
    // Saves a picture of the window only when the environment variable TREV_SHOTS names a folder;
    // otherwise this step does nothing.
    if (const QString shots = qEnvironmentVariable("TREV_SHOTS"); !shots.isEmpty())
        window->grab().save(QDir(shots).filePath(u"preview-page-files.png"_qs));
    const std::optional<report::Page> first = files.page(0);
    ASSERT_TRUE(first.has_value());
    // The fixture's recorder holds the same report in memory, so its first page is the standard
    // for the one read from a file.
    EXPECT_EQ(first, recorder.page(0));
    // Text drawn: a dark pixel in the heading box's row.
    bool dark = false;
    for (int x = 0; x < page.width() && !dark; ++x)
        for (int y = page.height() / 20; y < page.height() / 8 && !dark; ++y)
            dark = qGray(page.pixel(x, y)) < 64;
    EXPECT_TRUE(dark);
    h.click(u"?CancelButton"_qs);
    ASSERT_TRUE(finished());
    // The local recorder ends with this test body, so the member must not go on pointing at it.
    shown = &recorder;
}

TEST_F(PreviewWindowTest, ZoomByModeButtonsAndClicks)
{
    PreviewWindow *window = open();
    ASSERT_NE(window, nullptr);
    auto *scroll = h.find<QScrollArea>(u"ClientArea"_qs);
    const QSize natural = window->naturalPageSize();
    // The preview opens fitted to the page height. The whole-number division matches the cut
    // percentage that PreviewZoom gives.
    const int heightFit = scroll->viewport()->height() * 100 / natural.height();
    EXPECT_EQ(window->zoom(), heightFit);
    EXPECT_EQ(status(u"StatusZoom"_qs), u"Zoom: %1%"_qs.arg(heightFit));
    // One pixel of tolerance covers the rounding of the drawn page.
    EXPECT_NEAR(window->pageView()->pageRect().height(), natural.height() * heightFit / 100, 1);

    h.click(u"?ZoomInButton"_qs);
    // The step starts at 20; the next lines set it to 10, so one step in and one out leave the
    // zoom 10 above the fitted value.
    EXPECT_EQ(window->zoom(), heightFit + 20);
    h.find<QSpinBox>(u"?ITP:ZoomStepValue"_qs)->setValue(10);
    h.click(u"?ZoomOutButton"_qs);
    EXPECT_EQ(window->zoom(), heightFit + 10);

    // Clicks on the sheet: left zooms in, right zooms out; the desk beside it does nothing.
    PageView *view = window->pageView();
    const QPoint onPage = view->pageRect().center();
    QTest::mouseClick(view, Qt::LeftButton, {}, onPage);
    EXPECT_EQ(window->zoom(), heightFit + 20);
    // The centre is asked for again because the last click changed the size of the sheet.
    QTest::mouseClick(view, Qt::RightButton, {}, view->pageRect().center());
    EXPECT_EQ(window->zoom(), heightFit + 10);
    // Desk is visible beside the sheet only when the page is narrower than the view, so the click
    // beside it is tried only then.
    if (view->pageRect().left() > 2) {
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(1, 5));
        EXPECT_EQ(window->zoom(), heightFit + 10);
    }

    h.click(u"?Zoom100Percent"_qs);
    EXPECT_EQ(window->zoom(), 100);
    h.click(u"?ZoomToPageWidth"_qs);
    EXPECT_EQ(window->zoom(), scroll->viewport()->width() * 100 / natural.width());
    // Switching the list off widens the client area and goes back to the mode.
    h.click(u"?ZoomInButton"_qs);
    h.click(u"?ITP:ShowPageList"_qs);
    // The zoom had been stepped away from the page-width fit. Hiding the list works the fit out
    // again for the wider view, so the manual step is lost.
    EXPECT_EQ(window->zoom(), scroll->viewport()->width() * 100 / natural.width());
    EXPECT_TRUE(h.find<QLineEdit>(u"?ITP:PagesToPrint"_qs)->text().isEmpty());
    h.click(u"?CancelButton"_qs);
    ASSERT_TRUE(finished());
}

TEST_F(PreviewWindowTest, PagingByButtonsSpinListAndWheel)
{
    PreviewWindow *window = open();
    ASSERT_NE(window, nullptr);
    h.click(u"?JumpNextButton"_qs);
    EXPECT_EQ(window->currentPage(), 1);
    // The spin box counts from 1 and currentPage from 0.
    EXPECT_EQ(h.find<QSpinBox>(u"?ITP:CurrentPage"_qs)->value(), 2);
    h.click(u"?JumpLastButton"_qs);
    EXPECT_EQ(window->currentPage(), 2);
    h.click(u"?JumpNextButton"_qs);
    // Next on the last page, like Prev on the first one below, stays where it is and does not wrap
    // round.
    EXPECT_EQ(window->currentPage(), 2);
    h.click(u"?JumpFirstButton"_qs);
    EXPECT_EQ(window->currentPage(), 0);
    h.click(u"?JumpPrevButton"_qs);
    EXPECT_EQ(window->currentPage(), 0);
    h.find<QSpinBox>(u"?ITP:CurrentPage"_qs)->setValue(3);
    EXPECT_EQ(window->currentPage(), 2);
    auto *list = h.find<QTreeView>(u"?List2"_qs);
    // Choosing a row in the list goes to that page, as the spin box does.
    list->setCurrentIndex(list->model()->index(1, 1));
    EXPECT_EQ(window->currentPage(), 1);

    // The whole page fits (page-height zoom): the wheel turns the pages.
    auto *scroll = h.find<QScrollArea>(u"ClientArea"_qs);
    // An angle of -120 is one wheel notch towards the user. The event goes to the viewport, where
    // a real one would arrive.
    QWheelEvent towards(QPointF(50, 50), scroll->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                        QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(scroll->viewport(), &towards);
    EXPECT_EQ(window->currentPage(), 2);
    // At 300 % the page is taller than the client area: the wheel scrolls first.
    h.find<QSpinBox>(u"?ITP:ZoomStepValue"_qs)->setValue(255);
    // One step of 255 from the fitted zoom runs into the upper limit, so the result is exactly
    // 300.
    h.click(u"?ZoomInButton"_qs);
    EXPECT_EQ(window->zoom(), 300);
    h.click(u"?JumpFirstButton"_qs);
    QWheelEvent again(QPointF(50, 50), scroll->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(scroll->viewport(), &again);
    EXPECT_EQ(window->currentPage(), 0);
    // The page stays the same and the scroll bar has left 0, so the notch was spent on scrolling.
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
    h.click(u"?CancelButton"_qs);
    ASSERT_TRUE(finished());
}

TEST_F(PreviewWindowTest, MarksOnPagesOneAndThreePrintedWithTwoCopies)
{
    answerPrinterDialog(std::nullopt); // Cancel in the dialog: the printer stays, printing goes on
    PreviewWindow *window = open();
    ASSERT_NE(window, nullptr);
    // The entry counts pages from 1, so "1,3" marks indexes 0 and 2. It is emptied once the marks
    // are taken over.
    ASSERT_TRUE(enter(u"?ITP:PagesToPrint"_qs, u"1,3"_qs));
    EXPECT_EQ(window->marks().marked(), (QList<int>{0, 2}));
    EXPECT_TRUE(h.find<QLineEdit>(u"?ITP:PagesToPrint"_qs)->text().isEmpty());
    h.find<QSpinBox>(u"?ITP:CopiesToPrint"_qs)->setValue(2);
    ASSERT_TRUE(h.click(u"?PrintAllButton"_qs));
    ASSERT_TRUE(finished());
    EXPECT_EQ(printerDialogs, 1);
    EXPECT_EQ(*result, 1);
    // Copies are written out in the queue as whole repeated sets. The caller gets no separate
    // number of copies and just prints the queue from start to end.
    EXPECT_EQ(queue.pages, (QList<int>{0, 2, 0, 2}));
    EXPECT_TRUE(queue.printerName.isEmpty());
    // The caller prints its queue.
    const QString pdf = pathOf(u"impresso.pdf"_qs);
    printQueue(pdf);
    // Reading the page numbers back from the PDF proves that the copies come out collated and not
    // as 1, 1, 3, 3.
    EXPECT_EQ(PreviewFixture::pdfPageNumbers(pdf),
              (QStringList{u"0001"_qs, u"0003"_qs, u"0001"_qs, u"0003"_qs}));
}

TEST_F(PreviewWindowTest, CancelLeavesAnEmptyQueue)
{
    // Three ways of leaving the preview without printing; each must give the same answer and the
    // same empty queue.
    struct Case
    {
        const char *how;
        std::function<void(PreviewWindow *)> close;
    } cases[] = {
        {"Cancel button", [&](PreviewWindow *) { h.click(u"?CancelButton"_qs); }},
        {"menu Sair",
         [&](PreviewWindow *w) { w->findChild<QAction *>(u"?MenuSair"_qs)->trigger(); }},
        {"window closed", [&](PreviewWindow *w) { w->close(); }},
    };
    for (const auto &c : cases) {
        result.reset();
        // The round before emptied the queue, and a preview of an empty queue would answer 0
        // without opening a window.
        queue.pages = PreviewFixture::allPages(recorder);
        PreviewWindow *window = open();
        ASSERT_NE(window, nullptr);
        c.close(window);
        ASSERT_TRUE(finished()) << c.how;
        EXPECT_EQ(*result, 0) << c.how;
        EXPECT_TRUE(queue.pages.isEmpty()) << c.how;
    }
}

TEST_F(PreviewWindowTest, MenuPrintsWithoutTheDialogAndPrintOneTakesTheShownPage)
{
    answerPrinterDialog(std::nullopt);
    PreviewWindow *window = open();
    ASSERT_NE(window, nullptr);
    window->findChild<QAction *>(u"?MenuImprimir"_qs)->trigger();
    ASSERT_TRUE(finished());
    // The menu item goes straight to printing with the printer already set. The buttons used below
    // do ask, and then the count becomes 1.
    EXPECT_EQ(printerDialogs, 0);
    EXPECT_EQ(*result, 1);
    EXPECT_EQ(queue.pages, (QList<int>{0, 1, 2}));

    result.reset();
    queue.pages = PreviewFixture::allPages(recorder);
    window = open();
    ASSERT_NE(window, nullptr);
    h.click(u"?JumpNextButton"_qs);
    h.click(u"?PrintOneButton"_qs);
    ASSERT_TRUE(finished());
    EXPECT_EQ(printerDialogs, 1);
    EXPECT_EQ(*result, 1);
    // All three pages are still marked, but this button ignores the marks and queues only the page
    // on view.
    EXPECT_EQ(queue.pages, QList<int>{1});
}

TEST_F(PreviewWindowTest, AnotherPrinterIsHandedToTheCallerAndPrintedOnce)
{
    const QString pdf = pathOf(u"outra.pdf"_qs);
    // A target holds a printer name and an output file. Here only the file is given, as when the
    // user prints to a file.
    answerPrinterDialog(PrinterTarget{QString(), pdf});
    PreviewWindow *window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(enter(u"?ITP:PagesToPrint"_qs, u"2-3"_qs));
    h.click(u"?PrintAllButton"_qs);
    ASSERT_TRUE(finished());
    EXPECT_EQ(*result, 1);
    EXPECT_EQ(queue.pages, (QList<int>{1, 2}));
    // The chosen file travels back in the queue, because printing is left to the caller.
    EXPECT_EQ(queue.outputFile, pdf);
    EXPECT_FALSE(QFile::exists(pdf)); // the preview printed nothing itself
    printQueue(pdf);
    EXPECT_EQ(PreviewFixture::pdfPageNumbers(pdf), (QStringList{u"0002"_qs, u"0003"_qs}));

    result.reset();
    queue.pages = PreviewFixture::allPages(recorder);
    // Now only the printer is named, and the name must reach the caller unchanged.
    answerPrinterDialog(PrinterTarget{u"Laser do Almoxarifado"_qs, QString()});
    ASSERT_NE(open(), nullptr);
    h.click(u"?PrintAllButton"_qs);
    ASSERT_TRUE(finished());
    EXPECT_EQ(queue.printerName, u"Laser do Almoxarifado"_qs);
    EXPECT_EQ(queue.pages, (QList<int>{0, 1, 2}));
}

TEST_F(PreviewWindowTest, MarkButtonAndListDoubleClickToggleMarks)
{
    PreviewWindow *window = open(PreviewOptions{.showPageList = false});
    ASSERT_NE(window, nullptr);
    h.click(u"?TogglePrintButton"_qs);
    // The mark button acts on the page on view, here the first, and takes its mark away.
    EXPECT_EQ(window->marks().marked(), (QList<int>{1, 2}));
    h.click(u"?ITP:ShowPageList"_qs);
    auto *list = h.find<QTreeView>(u"?List2"_qs);
    const QRect row = list->visualRect(list->model()->index(2, 1));
    // An item view counts a double click only on the index that was pressed before it, so the
    // press is sent first.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    // The double click unmarks the third page, which leaves only the second one marked. The
    // tooltip in the first column must follow the change.
    EXPECT_EQ(window->marks().marked(), QList<int>{1});
    EXPECT_EQ(list->model()->data(list->model()->index(2, 0), Qt::ToolTipRole).toString(),
              u"Não imprimir"_qs);
    h.click(u"?CancelButton"_qs);
    ASSERT_TRUE(finished());
}

TEST_F(PreviewWindowTest, SearchListsFoundPagesAndTagsThem)
{
    PreviewWindow *window = open();
    ASSERT_NE(window, nullptr);
    // The list of found pages does not show until a search has found something.
    EXPECT_EQ(h.find(u"?ITP:FoundPage"_qs, 0), nullptr);
    ASSERT_TRUE(enter(u"?ITP:SearchString"_qs, u"total"_qs));
    // In a report of three pages, "Total parcial" stands on page 2 and "TOTAL GERAL" on page 3,
    // which makes two hits for "total".
    EXPECT_EQ(status(u"StatusSearch"_qs), u"Achou 2 págs. contendo \"total\""_qs);
    auto *found = h.find<QTreeWidget>(u"?ITP:FoundPage"_qs);
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->topLevelItemCount(), 2);
    EXPECT_EQ(found->topLevelItem(0)->text(0), u"Total"_qs);
    EXPECT_EQ(found->topLevelItem(1)->text(0), u"TOTAL"_qs);
    // The second column gives the page number counted from 1.
    EXPECT_EQ(found->topLevelItem(1)->text(1), u"3"_qs);
    EXPECT_EQ(window->currentPage(), 1); // the first found page is shown
    found->setCurrentItem(found->topLevelItem(1));
    EXPECT_EQ(window->currentPage(), 2);

    h.click(u"?TagAllFound"_qs);
    // Tagging replaces the marks: page 1 was marked when the preview opened and is not any more.
    EXPECT_EQ(window->marks().marked(), (QList<int>{1, 2}));
    h.click(u"?UntagAllFound"_qs);
    // Untagging marks the pages that were not found, so page 1 is marked again although the
    // tagging had just cleared it.
    EXPECT_EQ(window->marks().marked(), QList<int>{0});

    // The old text is cleared so that the entry holds only the new search.
    h.find<QLineEdit>(u"?ITP:SearchString"_qs)->clear();
    ASSERT_TRUE(enter(u"?ITP:SearchString"_qs, u"parafuso de ouro"_qs));
    EXPECT_EQ(status(u"StatusSearch"_qs), u"\"parafuso de ouro\" não localizado"_qs);
    EXPECT_EQ(h.find(u"?ITP:FoundPage"_qs, 0), nullptr);
    EXPECT_EQ(h.find(u"?TagAllFound"_qs, 0), nullptr);
    // An empty search hides the results and leaves the status as it was.
    h.find<QLineEdit>(u"?ITP:SearchString"_qs)->clear();
    h.click(u"?SearchButton"_qs);
    EXPECT_EQ(status(u"StatusSearch"_qs), u"\"parafuso de ouro\" não localizado"_qs);
    h.click(u"?CancelButton"_qs);
    ASSERT_TRUE(finished());
}

TEST_F(PreviewWindowTest, ExportToPdfKeepsTheWindowAndTheMarks)
{
    report::ReportOutputChooser chooser;
    chooser.add(std::make_unique<report::TextGenerator>());
    chooser.add(std::make_unique<report::PdfGenerator>());
    chooser.add(std::make_unique<report::HtmlGenerator>());
    // The preview gets a pointer to the chooser. The chooser is a local that outlasts the window,
    // as the preview is closed before the test body ends.
    PreviewWindow *window = open(PreviewOptions{.chooser = &chooser});
    ASSERT_NE(window, nullptr);
    auto *pdfButton = h.find<QToolButton>(u"?ExportButton2"_qs);
    ASSERT_NE(pdfButton, nullptr);
    EXPECT_EQ(pdfButton->toolTip(), u"PDF"_qs); // HTML, PDF, TEXTO
    EXPECT_EQ(h.find(u"?ExportButton4"_qs, 0), nullptr);

    ASSERT_TRUE(enter(u"?ITP:PagesToPrint"_qs, u"1,3"_qs));
    h.click(pdfButton);
    QFileDialog *dialog = nullptr;
    ASSERT_TRUE(h.waitFor([&] { return (dialog = openSaveDialog()); }));
    const QString pdf = pathOf(u"exportado.pdf"_qs);
    dialog->selectFile(pdf);
    // QFileDialog makes accept() protected, while QDialog has it public. The call is virtual, so
    // the file dialog's own handling still runs.
    static_cast<QDialog *>(dialog)->accept();
    // Written, it says where.
    win::MessageBox *box = h.messageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->message().text, u"Relatório gravado em "_qs + QDir::toNativeSeparators(pdf));
    EXPECT_EQ(box->message().caption, u"PDF"_qs);
    // The box has to be answered before the export can end and the button work again.
    ASSERT_TRUE(h.press(box, 1));
    ASSERT_TRUE(h.waitFor([&] { return QFile::exists(pdf) && pdfButton->isEnabled(); }));
    // Only the two marked pages are exported, not the whole queue.
    EXPECT_EQ(PreviewFixture::pdfPageCount(pdf), 2);
    EXPECT_EQ(PreviewFixture::pdfPageNumbers(pdf), (QStringList{u"0001"_qs, u"0003"_qs}));
    EXPECT_TRUE(window->isVisible());
    // Exporting, unlike printing, neither closes the preview nor uses up the marks.
    EXPECT_EQ(window->marks().marked(), (QList<int>{0, 2}));

    // A cancelled save dialog writes nothing and the window stays.
    h.click(pdfButton);
    ASSERT_TRUE(h.waitFor([&] { return (dialog = openSaveDialog()); }));
    dialog->reject();
    // The button coming back shows that the cancelled export is over. No answer has been given
    // yet, so the preview still runs.
    ASSERT_TRUE(h.waitFor([&] { return pdfButton->isEnabled(); }));
    EXPECT_FALSE(result.has_value());
    h.click(u"?CancelButton"_qs);
    ASSERT_TRUE(finished());
    EXPECT_EQ(*result, 0);
}

// The text and HTML buttons say where they saved, as the PDF does.
TEST_F(PreviewWindowTest, EveryExportButtonSaysWhereItSaved)
{
    report::ReportOutputChooser chooser;
    chooser.add(std::make_unique<report::TextGenerator>());
    chooser.add(std::make_unique<report::PdfGenerator>());
    chooser.add(std::make_unique<report::HtmlGenerator>());
    PreviewWindow *window = open(PreviewOptions{.chooser = &chooser});
    ASSERT_NE(window, nullptr);
    struct ExportCase
    {
        const char *button; // HTML, PDF, TEXTO
        const char *name;
        const char *file;
    };
    // Buttons follow the order of the generator names, not the order of adding, so HTML is 1 and
    // TEXTO is 3. Button 2, PDF, has its own test.
    for (const ExportCase &c : {ExportCase{"?ExportButton1", "HTML", "exportado.htm"},
                                ExportCase{"?ExportButton3", "TEXTO", "exportado.txt"}}) {
        SCOPED_TRACE(c.name);
        auto *button = h.find<QToolButton>(QString::fromLatin1(c.button));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(c.name));
        h.click(button);
        QFileDialog *dialog = nullptr;
        ASSERT_TRUE(h.waitFor([&] { return (dialog = openSaveDialog()); }));
        const QString file = pathOf(QString::fromLatin1(c.file));
        // The path lies in the test's temporary folder, so each name gets a new file.
        dialog->selectFile(file);
        static_cast<QDialog *>(dialog)->accept();
        win::MessageBox *box = h.messageBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->message().text,
                  u"Relatório gravado em "_qs + QDir::toNativeSeparators(file));
        EXPECT_EQ(box->message().caption, QString::fromLatin1(c.name));
        // A file with content shows that the message did not come before or without the writing.
        EXPECT_GT(QFileInfo(file).size(), 0);
        ASSERT_TRUE(h.press(box, 1));
        ASSERT_TRUE(h.waitFor([&] { return button->isEnabled(); }));
        EXPECT_TRUE(window->isVisible());
    }
    h.click(u"?CancelButton"_qs);
    ASSERT_TRUE(finished());
}

TEST_F(PreviewWindowTest, AtMostSevenExportButtonsInNameOrder)
{
    // Eight generators are added out of order for seven places. Sorted by name, XML comes last and
    // gets no button.
    report::ReportOutputChooser chooser;
    for (const char *name : {"XLS", "PDF", "HTML", "TEXTO", "DOC", "RTF", "FAX", "XML"})
        chooser.add(std::make_unique<NamedGenerator>(QString::fromUtf8(name)));
    ASSERT_NE(open(PreviewOptions{.chooser = &chooser}), nullptr);
    QStringList shown;
    // Looks one place past the limit, so an eighth button would show up in the list.
    for (int n = 1; n <= 8; ++n)
        if (auto *button = h.find<QToolButton>(u"?ExportButton%1"_qs.arg(n), 0))
            shown << button->text();
    EXPECT_EQ(shown, (QStringList{u"DOC"_qs, u"FAX"_qs, u"HTML"_qs, u"PDF"_qs, u"RTF"_qs,
                                  u"TEXTO"_qs, u"XLS"_qs}));
    h.click(u"?CancelButton"_qs);
    ASSERT_TRUE(finished());
}

TEST_F(PreviewWindowTest, ListFormatsAndPlacementKeptInGalveroIni)
{
    PreviewWindow *window = open();
    ASSERT_NE(window, nullptr);
    // The designed column widths are stored on opening under a key ending in "_Default", next to
    // the user's own. They are what shows later whether the design has changed.
    EXPECT_EQ(galvero(u"Preferences"_qs, u"ktBrowseFormat6_ITPreviewer1_List2_Default"_qs),
              u"28,56,80"_qs);
    // Widens the third column from 80 to 90, as a user would by dragging.
    h.find<QTreeView>(u"?List2"_qs)->header()->resizeSection(2, 90);
    h.click(u"?CancelButton"_qs);
    ASSERT_TRUE(finished());
    // The user's widths are stored when the preview closes, under the key without the suffix.
    EXPECT_EQ(galvero(u"Preferences"_qs, u"ktBrowseFormat6_ITPreviewer1_List2"_qs), u"28,56,90"_qs);
    EXPECT_NE(galvero(u"Preferences"_qs, u"ktBrowseFormat6_ITPreviewer1_ITP:FoundPage"_qs),
              u"<missing>"_qs);
    EXPECT_NE(galvero(u"ITPreviewer1"_qs, u"Maximize"_qs), u"<missing>"_qs);

    // The user's widths come back while the design is the same.
    result.reset();
    queue.pages = PreviewFixture::allPages(recorder);
    // Opens a second preview on the same INI files, which must start with the stored 90 and not
    // the designed 80.
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(h.find<QTreeView>(u"?List2"_qs)->header()->sectionSize(2), 90);
    h.click(u"?CancelButton"_qs);
    ASSERT_TRUE(finished());
}

// A station without a printer (or whose printer set-up chose a file) has no printer to
// choose: printing goes on without the dialog, and the pages go where the session's go.
TEST_F(PreviewWindowTest, WithoutAPrinterPrintingAsksForNoPrinter)
{
    // Stands for a station with an empty list of printers for as long as the object lives, so it
    // is made before the preview opens.
    const StationPrinters none;
    PreviewWindow *window = open();
    // No printer hook is set in this test, so the preview's own check for printers is what runs. A
    // dialog would hold up the answer, and finished() would fail.
    ASSERT_NE(window, nullptr);
    h.click(u"?PrintAllButton"_qs);
    ASSERT_TRUE(finished());
    EXPECT_EQ(*result, 1);
    EXPECT_EQ(queue.pages, (QList<int>{0, 1, 2}));
    // An empty name and file tell the caller to keep the printer it already has.
    EXPECT_TRUE(queue.printerName.isEmpty());
    EXPECT_TRUE(queue.outputFile.isEmpty());
}

TEST_F(PreviewWindowTest, PrinterDialogCancelledStillPrints)
{
    // One printer is enough for the preview to ask. Without a hook the real print dialog opens and
    // has to be closed below.
    const StationPrinters laser({u"Laser"_qs});
    PreviewWindow *window = open();
    ASSERT_NE(window, nullptr);
    h.click(u"?PrintAllButton"_qs);
    QPrintDialog *dialog = nullptr;
    // The dialog opens some time after the click, so the top-level windows are searched again and
    // again until it is visible.
    ASSERT_TRUE(h.waitFor([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto d = qobject_cast<QPrintDialog *>(w); d && d->isVisible())
                dialog = d;
        return dialog != nullptr;
    }));
    EXPECT_EQ(dialog->windowTitle(), PrinterChooser::dialogTitle());
    EXPECT_FALSE(h.find(u"?CancelButton"_qs)->isEnabled()); // the preview waits for the dialog
    dialog->reject();
    ASSERT_TRUE(finished());
    // Cancelling here gives up only the change of printer: the answer is still 1, with the marked
    // pages in the queue.
    EXPECT_EQ(*result, 1);
    EXPECT_EQ(queue.pages, (QList<int>{0, 1, 2}));
    EXPECT_TRUE(queue.printerName.isEmpty());
    EXPECT_TRUE(queue.outputFile.isEmpty());
}

TEST_F(PreviewWindowTest, PageKeysTurnFittingPagesAndOnePageCannotBePaged)
{
    PreviewWindow *window = open();
    ASSERT_NE(window, nullptr);
    // At the opening zoom the whole page fits, so the page keys have nothing to scroll and turn
    // the page.
    QTest::keyClick(window, Qt::Key_PageDown);
    EXPECT_EQ(window->currentPage(), 1);
    QTest::keyClick(window, Qt::Key_PageDown);
    QTest::keyClick(window, Qt::Key_PageDown); // on the last page it stays there
    EXPECT_EQ(window->currentPage(), 2);
    QTest::keyClick(window, Qt::Key_PageUp);
    EXPECT_EQ(window->currentPage(), 1);
    h.click(u"?CancelButton"_qs);
    ASSERT_TRUE(finished());

    result.reset();
    // A queue with one page, the third one recorded. Its position in the preview is 0 and the
    // label says "de 1".
    queue.pages = {2};
    window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(h.find<QSpinBox>(u"?ITP:CurrentPage"_qs)->isEnabled());
    EXPECT_EQ(h.find<QLabel>(u"?OFSTRING"_qs)->text(), u"de 1"_qs);
    QTest::keyClick(window, Qt::Key_PageDown);
    EXPECT_EQ(window->currentPage(), 0);
    window->findChild<QAction *>(u"?MenuImprimir"_qs)->trigger();
    ASSERT_TRUE(finished());
    EXPECT_EQ(queue.pages, QList<int>{2}); // the recorded page the queue named
}

// Wherever its placement was stored (past the screen's right or bottom edge, on a
// larger screen, maximised or never), with or without the export buttons and the page
// list, asked to open maximised or not, in the designed window font or a large one:
// the preview opens maximised or wholly on the screen, its export buttons with it; and
// closed as it is, it stores the state it shows.
TEST_F(PreviewWindowTest, OpensWhollyOnTheScreenAndStoresTheStateItShows)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // A placement to store before opening. A null maximize leaves the state out, and an invalid
    // rectangle, as {} gives, leaves position and size out.
    struct Stored
    {
        const char *where;
        const char *maximize; // nullptr: nothing stored
        QRect rect;
    };
    // The rectangles are worked out from the screen's work area, so they stick out on a screen of
    // any usual size. With 800 x 600 at the origin, "past the right edge" starts at x = 799 - 160
    // = 639 and is 770 wide.
    const Stored placements[] = {
        {"nothing stored", nullptr, {}},
        {"stored maximised", "Yes", {}},
        {"past the right edge",
         "No",
         {work.right() - work.width() / 5, work.top() + 40, work.width() - 30, work.height() / 2}},
        {"past the bottom edge",
         "No",
         {work.left() + 20, work.bottom() - 60, work.width() / 2, work.height() - 40}},
        {"past both, on a larger screen",
         "No",
         {work.right() - 50, work.bottom() - 50, work.width() * 2, work.height() * 2}},
    };
    report::ReportOutputChooser chooser;
    for (const char *name : {"PDF", "HTML", "TEXTO"})
        chooser.add(std::make_unique<NamedGenerator>(QString::fromUtf8(name)));
    // Tries each combination: 2 fonts, 5 placements, and with or without buttons, list and
    // maximised opening, 2 * 5 * 2 * 2 * 2 = 80 previews in one test. The trace below names the
    // one that fails.
    for (int fontSize : {-1, 16})
        for (const Stored &stored : placements)
            for (bool exports : {true, false})
                for (bool pageList : {true, false})
                    for (bool maximised : {true, false}) {
                        SCOPED_TRACE(testing::Message()
                                     << stored.where << (exports ? ", export buttons" : "")
                                     << (pageList ? ", page list" : "")
                                     << (maximised ? ", opened maximised" : "")
                                     << (fontSize > 0 ? ", a large window font" : ""));
                        // The window font a station may choose (its program-wide setting).
                        putGalvero(QString(), u"FontSize"_qs, QString::number(fontSize));
                        // The font settings are kept for the whole program, so they must be
                        // dropped for the size just written to be read.
                        ui::WindowFontSettings::forgetProgramWide();
                        // Closing the last round's preview stored its placement. Writing nullopt
                        // removes those keys, so "nothing stored" really starts from nothing.
                        for (const char *key :
                             {"Maximize", "Minimize", "XPos", "YPos", "Width", "Height"})
                            rt::putIni(u"ITPreviewer1"_qs, QString::fromLatin1(key), std::nullopt,
                                       ui::galveroIni);
                        if (stored.maximize) {
                            putGalvero(u"ITPreviewer1"_qs, u"Maximize"_qs,
                                       QString::fromLatin1(stored.maximize));
                            putGalvero(u"ITPreviewer1"_qs, u"Minimize"_qs, u"No"_qs);
                        }
                        // An invalid rectangle is skipped; storing it would write a size of 0.
                        if (stored.rect.isValid()) {
                            putGalvero(u"ITPreviewer1"_qs, u"XPos"_qs,
                                       QString::number(stored.rect.x()));
                            putGalvero(u"ITPreviewer1"_qs, u"YPos"_qs,
                                       QString::number(stored.rect.y()));
                            putGalvero(u"ITPreviewer1"_qs, u"Width"_qs,
                                       QString::number(stored.rect.width()));
                            putGalvero(u"ITPreviewer1"_qs, u"Height"_qs,
                                       QString::number(stored.rect.height()));
                        }
                        // Each round starts with no answer and a full queue, as the cancel at the
                        // end of a round leaves an answer of 0 and no pages.
                        result.reset();
                        queue.pages = PreviewFixture::allPages(recorder);
                        PreviewOptions options;
                        options.showPageList = pageList;
                        options.chooser = exports ? &chooser : nullptr;
                        PreviewWindow *window = open(options, maximised);
                        ASSERT_NE(window, nullptr);
                        // A stored state wins over the option: with "No" stored the window opens
                        // normal even when asked to open maximised. The option decides only when
                        // nothing is stored.
                        const bool wantMaximised =
                            stored.maximize ? QByteArray(stored.maximize) == "Yes" : maximised;
                        // The offscreen screen may set the maximised state before the size
                        // follows. Waiting for both keeps the checks below from measuring a window
                        // halfway through the change.
                        ASSERT_TRUE(h.waitFor([&] {
                            return window->isMaximized() == wantMaximised &&
                                   (!wantMaximised ||
                                    window->frameGeometry().size() == work.size());
                        })) << window->isMaximized();
                        ASSERT_TRUE(h.delivered());
                        EXPECT_TRUE(work.contains(window->frameGeometry()))
                            << window->frameGeometry().x() << ',' << window->frameGeometry().y()
                            << ' ' << window->frameGeometry().width() << 'x'
                            << window->frameGeometry().height();
                        int buttons = 0;
                        for (int n = 1; n <= PreviewWindow::maxExportButtons; ++n)
                            if (auto *button =
                                    h.find<QToolButton>(u"?ExportButton%1"_qs.arg(n), 0)) {
                                ++buttons;
                                // The button's corner is mapped to screen coordinates before the
                                // comparison, since its own geometry is relative to its parent. A
                                // button pushed past the edge by a large font or a narrow window
                                // fails here.
                                EXPECT_TRUE(work.contains(
                                    QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
                                    << button->text().toStdString();
                            }
                        // The chooser holds three generators; without a chooser there must be no
                        // export button at all.
                        EXPECT_EQ(buttons, exports ? 3 : 0);
                        h.click(u"?CancelButton"_qs);
                        ASSERT_TRUE(finished());
                        // The state written on closing must match what was on view, also where the
                        // option and not a stored value had decided it.
                        EXPECT_EQ(galvero(u"ITPreviewer1"_qs, u"Maximize"_qs),
                                  wantMaximised ? u"Yes"_qs : u"No"_qs);
                    }
}
