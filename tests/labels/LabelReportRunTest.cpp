/*
 * Drives whole label runs through their windows and checks where the labels end up, on paper, in
 * the text output or in a PDF. The fixture replaces the printer with a lambda that records every
 * non-blank text, its page and its place, so a test starts a run, answers the windows in the order
 * they appear, waits for the end and then reads the recordings. The run's ranges and first
 * position are program-wide globals, so they have to be set before the run starts and put back
 * afterwards. Some tests enter through the selection window instead of calling the report
 * directly, to check what that window keeps between runs.
 */
#include "LabelsFixture.h"
#include "PageLayoutCheck.h"
#include "Patience.h"
#include "PdfPages.h"
#include "SaveDialogAnswer.h"
#include "StationPrinters.h"
#include "TextOutputCheck.h"

#include "labels/LabelSelections.h"
#include "labels/PrintDynaLabels.h"
#include "labels/PrinterFonts.h"
#include "shell/ProgramGlobals.h"
#include "shell/run/ReportDeclaration.h"

#include "data/files/FABRICAN.h"
#include "data/files/FORNECE.h"
#include "data/files/PRODUTO.h"
#include "data/files/USUARIO.h"
#include "platform/files/Files.h"
#include "platform/printlib/PaperSupport.h"
#include "platform/printlib/PrintSupport.h"
#include "platform/report/OutputChooserWindow.h"
#include "platform/report/PageRecorder.h"
#include "platform/report/PrintOptions.h"
#include "platform/report/TextMeasure.h"
#include "platform/report/TextPage.h"
#include "platform/rt/Context.h"
#include "platform/win/MessageBox.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace data;

namespace {

// A text item of a printed label: its page and where it stands.
struct PrintedText
{
    // Counted from 0, as the page numbers handed to the printer are.
    int page;
    QPointF at;
    QString family;
};

// Thirty manufacturers M01 … M30 and a Letter sheet of 2.625 x 1 labels on "Zebra".
class LabelReportRunTest : public LabelsFixture
{
protected:
    // Installs the replaced printer, paper list and font dialog first, then fills the manufacturer
    // file, then adds the sheet definition and the ranges. A test that needs other values changes
    // them after this and before it starts its run.
    void SetUp() override
    {
        LabelsFixture::SetUp();
        shell::bindProgramGlobals();
        shell::run::reportTickInterval = 1;
        // "Zebra" takes Letter and nothing else, which lets a test provoke a refusal just by
        // naming another paper. For any other printer the answer is nullopt, not an empty list.
        printlib::setPrinterPapers([](const QString &printer) -> std::optional<QList<QPageSize>> {
            if (printer == u"Zebra")
                return QList<QPageSize>{QPageSize(QPageSize::Letter)};
            return std::nullopt;
        });
        printlib::setSupportedAnswer(1);
        // Stands in for the font dialog: it records the title and picks "Courier New" at once. A
        // test that stored a typeface beforehand can thus show, by an empty fontTitles, that
        // nobody was asked.
        labels::PrinterFonts::setDialog([this](const QString &title) {
            fontTitles << title;
            return u"Courier New"_qs;
        });
        // Receives the finished pages instead of a printer. It walks the page numbers in
        // options.pages, not all recorded pages, so what it notes is what would have reached the
        // paper.
        shell::run::setReportPrinter(
            [this](const report::PageRecorder &pages, const report::PrintOptions &options) {
                // Kept from the first print of the test only; a second run in the same test leaves
                // it as it was.
                if (!firstPrinted && !options.pages.isEmpty())
                    firstPrinted = pages.page(options.pages.front());
                printedOn = options.printerName;
                printedDraft = options.draft;
                for (int p : options.pages) {
                    const std::optional<report::Page> page = pages.page(p);
                    for (const report::PageItem &item : page->items)
                        if (const auto *t = std::get_if<report::TextItem>(&item))
                            if (!t->text.trimmed().isEmpty()) {
                                // A text that occurs again keeps the place of its first
                                // occurrence, so five copies of a label give one entry here but
                                // five in texts.
                                if (!printed.contains(t->text.trimmed())) // the first
                                    printed.insert(t->text.trimmed(),
                                                   {p, t->box.topLeft(), t->font.family});
                                texts << t->text.trimmed();
                            }
                }
                // Counts calls, one for a whole job however many pages it has.
                ++prints;
                return true;
            });
        FABRICAN.setName(pathOf(u"FABRICAN"_qs));
        FABRICAN.createIfMissing();
        {
            rt::Context context;
            rt::ContextScope scope(context);
            ASSERT_TRUE(FABRICAN.open());
            // Added from M30 down to M01, so labels that come out from M01 up owe their order to
            // the key and not to the order of entry.
            for (int n = 30; n >= 1; --n) {
                FABRICAN.rec().clear();
                // Padded to two digits so that text order equals number order: M02 sorts before
                // M10, where M2 would sort after it.
                FABRICAN.rec().NOMEFABRICANTE = QStringLiteral("M%1").arg(n, 2, 10, QChar(u'0'));
                ASSERT_TRUE(FABRICAN.add());
            }
            FABRICAN.close();
        }
        addDefinition(u"CARTA"_qs, 2, u"1    8.5x11"_qs, u"Zebra"_qs);
        changeElsewhere(u"CARTA"_qs, [](DynaLblsRecord &r) {
            // 0.1 inch is the 100 thousandths from which the tests count the columns; the two
            // adjustments are zeroed so that they shift nothing.
            r.LEFTMARGIN = rt::Decimal::parse(std::string_view("0.1")).value();
            r.XPRINTADJ = 0;
            r.YPRINTADJ = 0;
        });
        shell::SelectionRanges::Cliente1.clear();
        // From empty to forty Z's the range takes in all thirty manufacturers.
        shell::SelectionRanges::Cliente2 = QString(40, u'Z');
        // The first label goes to position 4, counted from 1, so three positions stay empty.
        shell::SelectionRanges::Etiqueta = 4;
    }
    // Undoes the process-wide settings, which would otherwise outlive this fixture and reach the
    // next test. The dialog and printer lambdas capture this and must not remain installed once
    // the object is gone.
    void TearDown() override
    {
        shell::SelectionRanges::Etiqueta = 0;
        shell::run::setReportPrinter({});
        printlib::setSupportedAnswer(std::nullopt);
        printlib::setPrinterPapers({});
        labels::PrinterFonts::setDialog({});
        LabelsFixture::TearDown();
    }

    // Starts a label report and chooses the first definition in its browse.
    void start(int number)
    {
        // -1 means the run has not ended; the coroutine overwrites it after the report returns.
        // The reset lets a test wait for any other value.
        answer = -1;
        h.start([this, number]() -> QCoro::Task<> {
            co_await labels::runLabelReport(number);
            answer = rt::Context::current().resposta;
        });
        // A failed ASSERT in there leaves only that helper, not the calling test.
        chooseDefinition();
    }
    // Chooses the first definition in the definitions' browse.
    void chooseDefinition()
    {
        QWidget *window = h.find(QStringLiteral("BrowseDynaLbls"));
        auto *panel = window ? window->findChild<win::BrowsePanel *>() : nullptr;
        ASSERT_TRUE(panel);
        // The browse may be found before its model has a tab; the click on Select waits for that.
        ASSERT_TRUE(h.waitFor([&] { return panel->model().tab() >= 0; }));
        ASSERT_TRUE(h.click(QStringLiteral("?Select")));
    }
    // Picks the row whose text is exactly the given one. Returns false when the window is not
    // found or has no such row, so the caller can assert on it.
    bool chooseOutput(const QString &row)
    {
        auto *window = h.find<report::OutputChooserWindow>(u"OutputChooserWindow"_qs);
        for (int i = 0; window && i < window->list()->count(); ++i)
            if (window->list()->item(i)->text() == row) {
                window->choose(i);
                return true;
            }
        return false;
    }

    const StationPrinters zebra{{u"Zebra"_qs}}; // the station's printer
    QMap<QString, PrintedText> printed;
    std::optional<report::Page> firstPrinted;
    QString printedOn;
    bool printedDraft = false;
    QStringList texts; // every text printed, in page order
    int prints = 0;
    QStringList fontTitles;
    int answer = -1;
};

// With thirty positions a sheet and three of them used, thirty labels run over to a second sheet,
// which checks the page change as well as the places.
TEST_F(LabelReportRunTest, TheUsedPositionsStayEmptyAndTheLabelsFillTheSheetInTheirOrder)
{
    start(1);
    win::MessageBox *question = h.messageBox();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->message().icon, win::Icon::Question);
    ASSERT_TRUE(h.press(question, 2)); // print, no preview
    ASSERT_TRUE(h.waitFor([&] { return answer != -1; }));
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(prints, 1);
    EXPECT_EQ(printedOn, u"Zebra");
    EXPECT_TRUE(printedDraft);
    // The printer had no typeface: asked once, stored, used by every text.
    EXPECT_EQ(fontTitles, QStringList{u"Pick a Font for Zebra"_qs});
    EXPECT_EQ(labels::PrinterFonts::typeface(u"Zebra"_qs), u"Courier New");
    ASSERT_EQ(printed.size(), 30);
    for (int n = 1; n <= 30; ++n) {
        const PrintedText &t = printed[QStringLiteral("M%1").arg(n, 2, 10, QChar(u'0'))];
        // Counted from 0: M01 is at 3, the first label of the second row.
        const int position = n + 2; // positions 1 to 3 stay empty
        // M27 has position 29 and is the last on page 0; M28 has position 30 and opens page 1.
        EXPECT_EQ(t.page, position / 30) << n;
        const int onPage = position % 30;
        // In thousandths of an inch, three columns 2625 apart and rows 1000 apart. M01 at position
        // 3 is column 0, row 1, so (142, 1510); M02 is one column on, at (2767, 1510).
        EXPECT_EQ(t.at, QPointF(100 + (onPage % 3) * 2625 + 42, 500 + (onPage / 3) * 1000 + 10))
            << n;
        EXPECT_EQ(t.family, u"Courier New") << n;
    }
}

// A sheet of three labels across as the text output writes it: every label's text at
// its column on paper, none run into its neighbour.
TEST_F(LabelReportRunTest, TheSheetsTextOutputKeepsEveryLabelAtItsColumn)
{
    start(1);
    ASSERT_TRUE(h.answer(2)); // print, no preview
    ASSERT_TRUE(h.waitFor([&] { return answer != -1; }));
    ASSERT_TRUE(firstPrinted);
    // The sheet's left margin (0.1 inch) puts its first column inside five millimetres.
    PageLayoutCheck check;
    // 0.1 inch is 2.54 millimetres, so the margin complaint is expected here and left out; all
    // other faults still count.
    check.exceptions = {u"outside the margin: "_qs};
    // Compared as joined text rather than as a count, so a failure prints the faults themselves.
    EXPECT_EQ(check.faults(*firstPrinted).join(u'\n').toStdString(), "")
        << report::TextPage::lines(*firstPrinted).join(u'\n').toStdString();
}

// The definition asks for A4 while "Zebra" lists only Letter. The run tells the clerk in one box
// and ends with answer 2, before it asks for a typeface or prints.
TEST_F(LabelReportRunTest, APaperThePrinterCannotTakePrintsNothing)
{
    changeElsewhere(u"CARTA"_qs, [](DynaLblsRecord &r) { r.PAPERNAME = "9   A4"; });
    start(1);
    ASSERT_TRUE(h.answer(2)); // print, no preview
    win::MessageBox *box = h.messageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->message().caption, u"Problem!");
    ASSERT_TRUE(h.press(box, win::Button::Ok));
    ASSERT_TRUE(h.waitFor([&] { return answer != -1; }));
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(prints, 0);
    EXPECT_EQ(h.messageBox(200), nullptr); // no "Nada a Imprimir." after it
    EXPECT_TRUE(fontTitles.isEmpty());
}

// A station without a printer: the labels go to the PDF the clerk names, on the
// definition's paper whatever a printer would take, and one box says where.
TEST_F(LabelReportRunTest, WithoutAPrinterTheLabelsGoToThePdfTheClerkNames)
{
    shell::run::setReportPrinter({});
    // Declared after the fixture's own printer and destroyed before it, so the station is without
    // printers just for this test.
    const StationPrinters none;
    changeElsewhere(u"CARTA"_qs, [](DynaLblsRecord &r) { r.PAPERNAME = "9   A4"; });
    SaveDialogAnswer save(h);
    start(1);
    ASSERT_TRUE(h.answer(2)); // print, no preview
    ASSERT_TRUE(save.dialog());
    EXPECT_EQ(save.proposed(), u"EtiquetasFabricantes.PDF"_qs);
    const QString file = pathOf(u"etiquetas.pdf"_qs);
    ASSERT_TRUE(save.saveAs(file));
    win::MessageBox *box = h.messageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->message().text, u"Relatório gravado em "_qs + QDir::toNativeSeparators(file));
    ASSERT_TRUE(h.press(box, win::Button::Ok));
    ASSERT_TRUE(h.waitFor([&] { return answer != -1; }));
    EXPECT_EQ(answer, 1);
    // 33 positions at thirty a sheet make two pages.
    EXPECT_EQ(pdfPageCount(file), 2); // three empty positions and thirty labels
    EXPECT_EQ(h.messageBox(200), nullptr);
}

TEST_F(LabelReportRunTest, APdfChosenBeforeThePreviewHoldsTheLabelsAndNothingIsPrinted)
{
    labels::PrinterFonts::store(u"Zebra"_qs, u"Arial"_qs);
    QTemporaryDir out;
    start(1);
    ASSERT_TRUE(h.answer(1)); // preview
    ASSERT_TRUE(chooseOutput(QStringLiteral("PDF")));
    QWidget *preview = h.find(QStringLiteral("ITPreviewer1"));
    ASSERT_TRUE(preview);
    // The file name is asked for only after the preview closes, so the wait for the save dialog
    // has to come after this.
    preview->close(); // printing not chosen
    QFileDialog *dialog = nullptr;
    ASSERT_TRUE(h.waitFor([&] { return (dialog = h.find<QFileDialog>(u"ReportSaveDialog"_qs)); }));
    EXPECT_TRUE(dialog->selectedFiles().value(0).endsWith(u"EtiquetasFabricantes.PDF"_qs));
    const QString file = out.filePath(u"EtiquetasFabricantes.PDF"_qs);
    dialog->selectFile(file);
    // accept() is protected in QFileDialog but public in QDialog, hence the cast.
    static_cast<QDialog *>(dialog)->accept();
    win::MessageBox *box = h.messageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->message().text, u"Relatório gravado em "_qs + QDir::toNativeSeparators(file));
    ASSERT_TRUE(h.press(box, win::Button::Ok));
    ASSERT_TRUE(h.waitFor([&] { return answer != -1; }));
    EXPECT_EQ(prints, 0);
    ASSERT_TRUE(h.waitFor([&] { return QFileInfo(file).size() > 0; }));
    QProcess tool;
    // The "-" sends the extracted text to standard output, where it is read below.
    tool.start(u"pdftotext"_qs, {file, u"-"_qs});
    tool.waitForFinished(testing_patience::limit);
    const QString text = QString::fromUtf8(tool.readAllStandardOutput());
    // M27 and M28 stand on either side of the page change, M01 and M30 at the two ends.
    for (const char *name : {"M01", "M27", "M28", "M30"})
        EXPECT_TRUE(text.contains(QLatin1String(name))) << name << qPrintable(text.left(300));
    // pdftotext ends each page with a form feed, so two of them mean two pages.
    EXPECT_EQ(text.count(QChar(u'\f')), 2);
    EXPECT_TRUE(fontTitles.isEmpty()); // its typeface was stored
}

TEST_F(LabelReportRunTest, TheSenderPrintsItsProfileCopiesTimesAfterTheUsedPositions)
{
    useRights(0b1111, 1);
    labels::PrinterFonts::store(u"Zebra"_qs, u"Arial"_qs);
    USUARIO.setName(pathOf(u"USUARIO"_qs));
    USUARIO.createIfMissing();
    {
        rt::Context context;
        rt::ContextScope scope(context);
        ASSERT_TRUE(USUARIO.open());
        USUARIO.rec().clear();
        USUARIO.rec().USUARIOEMPRESA = u"ALMOXARIFADO CENTRAL"_qs;
        USUARIO.rec().USUARIOCEP = u"01310100"_qs;
        ASSERT_TRUE(USUARIO.add());
        USUARIO.close();
    }
    shell::SelectionRanges::Etiqueta = 3;
    shell::SelectionRanges::Copias = 5;
    start(4);
    ASSERT_TRUE(h.answer(2)); // print, no preview
    ASSERT_TRUE(h.waitFor([&] { return answer != -1; }));
    // TearDown here resets Etiqueta but not Copias, so the test puts it back itself, ahead of the
    // checks.
    shell::SelectionRanges::Copias = 0;
    EXPECT_EQ(answer, 1);
    // Counted in texts because printed holds a repeated text once.
    EXPECT_EQ(texts.count(u"ALMOXARIFADO CENTRAL"_qs), 5);
    EXPECT_EQ(texts.count(u"01310-100"_qs), 5);
    // Positions 1 and 2 stay empty: the first profile is the third label of the row.
    EXPECT_EQ(printed[u"ALMOXARIFADO CENTRAL"_qs].at, QPointF(100 + 2 * 2625 + 10, 500 + 10));
    // Two different texts, the company and its postal code; the profile's empty fields add none.
    EXPECT_EQ(printed.size(), 2);
}

TEST_F(LabelReportRunTest, TheSelectionWindowStaysOpenWithItsValuesAndPrintsAgainOnOk)
{
    useRights(0b1111, 0, {u"SelecionaEtiquetasFabricantes"_qs});
    shell::SelectionRanges::Cliente1 = u"M05"_qs;
    shell::SelectionRanges::Cliente2 = u"M07"_qs;
    // Stays -1 as long as the window is open, since the coroutine gets past its co_await only when
    // the window returns.
    int windowAnswer = -1;
    h.start([&windowAnswer]() -> QCoro::Task<> {
        co_await labels::SelecionaEtiquetasFabricantes();
        windowAnswer = rt::Context::current().resposta;
    });
    QWidget *window = h.find(QStringLiteral("SelecionaEtiquetasFabricantes"));
    ASSERT_TRUE(window);
    // One pass from OK to the print question. It is used twice, the second time to show that the
    // window still works after a report.
    const auto printOnce = [&] {
        ASSERT_TRUE(h.click(QStringLiteral("?OkButton")));
        QWidget *browse = h.find(QStringLiteral("BrowseDynaLbls"));
        auto *panel = browse ? browse->findChild<win::BrowsePanel *>() : nullptr;
        ASSERT_TRUE(panel);
        ASSERT_TRUE(h.waitFor([&] { return panel->model().tab() >= 0; }));
        ASSERT_TRUE(h.click(QStringLiteral("?Select")));
        ASSERT_TRUE(h.answer(2)); // print, no preview
    };
    printOnce();
    ASSERT_TRUE(h.waitFor([&] { return prints == 1; }));
    EXPECT_EQ(texts, QStringList({u"M05"_qs, u"M06"_qs, u"M07"_qs}));
    // The report is over and the window is still there with what was typed.
    ASSERT_TRUE(h.waitFor([&] {
        auto *selection = qobject_cast<win::Window *>(window);
        // prints goes up inside the printer call, while the run is still under way. The fields are
        // read only once the window has stopped waiting for the report.
        return selection && !selection->isWaiting();
    }));
    EXPECT_EQ(windowAnswer, -1);
    EXPECT_EQ(h.find<QLineEdit>(QStringLiteral("?Cliente1"), 0)->text().trimmed(), u"M05");
    EXPECT_EQ(h.find<QLineEdit>(QStringLiteral("?Cliente2"), 0)->text().trimmed(), u"M07");
    // texts gathers over all runs of a test, so it is emptied to see the second run alone; prints
    // goes on counting to 2.
    texts.clear();
    printOnce();
    ASSERT_TRUE(h.waitFor([&] { return prints == 2; }));
    EXPECT_EQ(texts, QStringList({u"M05"_qs, u"M06"_qs, u"M07"_qs}));
    ASSERT_TRUE(h.click(QStringLiteral("?CancelButton")));
    ASSERT_TRUE(h.waitFor([&] { return windowAnswer != -1; }));
}

} // namespace

namespace {

TEST_F(LabelReportRunTest, TheFirstEntryShowsItsValueWhenTheDefinitionBrowseReturns)
{
    useRights(0b1111, 0, {u"SelecionaEtiquetasFabricantes"_qs});
    shell::SelectionRanges::Cliente1 = u"M05"_qs;
    shell::SelectionRanges::Cliente2 = u"M07"_qs;
    int windowAnswer = -1;
    h.start([&windowAnswer]() -> QCoro::Task<> {
        co_await labels::SelecionaEtiquetasFabricantes();
        windowAnswer = rt::Context::current().resposta;
    });
    QWidget *window = h.find(QStringLiteral("SelecionaEtiquetasFabricantes"));
    ASSERT_TRUE(window);
    ASSERT_TRUE(h.click(QStringLiteral("?OkButton")));
    QWidget *browse = h.find(QStringLiteral("BrowseDynaLbls"));
    ASSERT_TRUE(browse);
    browse->close(); // no definition chosen: the run ends
    // Waits for the browse to disappear, so the entry is looked at after control is back in the
    // selection window.
    ASSERT_TRUE(h.waitFor([&] { return !h.find(QStringLiteral("BrowseDynaLbls"), 0); }));
    auto *first = h.find<QLineEdit>(QStringLiteral("?Cliente1"));
    ASSERT_TRUE(first);
    // The result is ignored on purpose: if the wait runs out, the comparison below fails and shows
    // the text actually displayed.
    h.waitFor([&] { return first->displayText().trimmed() == u"M05"_qs; });
    EXPECT_EQ(first->displayText().trimmed(), u"M05"_qs);
    // Saves a picture only when the variable names a directory; the result of the test does not
    // depend on it.
    if (const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR"); !dir.isEmpty())
        window->grab().save(dir + u"/AfterDefinitionBrowse.png"_qs);
    ASSERT_TRUE(h.click(QStringLiteral("?CancelButton")));
    ASSERT_TRUE(h.waitFor([&] { return windowAnswer != -1; }));
}

} // namespace

// Product labels need 3.68 inches; on the sheet's 2.625 the run says so before printing.
// Picking another definition goes back to the browse; going on, every text stops at its
// label's edge, on paper and in the text output, and never reaches the next label.
TEST_F(LabelReportRunTest, ProductLabelsOnANarrowerSheetAreToldAndKeptInsideTheirLabels)
{
    labels::PrinterFonts::store(u"Zebra"_qs, u"Arial"_qs);
    // The list's type is spelled out because the two addresses have different types and would not
    // deduce to a common one.
    for (files::DataFile *f : std::initializer_list<files::DataFile *>{&FORNECE, &PRODUTO}) {
        f->setName(pathOf(f->label()));
        f->createIfMissing();
    }
    {
        rt::Context context;
        rt::ContextScope scope(context);
        ASSERT_TRUE(FORNECE.open() && PRODUTO.open());
        FORNECE.rec().clear();
        FORNECE.rec().CODIGOFORNE = 1;
        // The full name has 42 characters, so the cut at 40 drops its last two letters and leaves
        // a text as long as the cut allows.
        FORNECE.rec().NOMEFORNE = u"ÉDEN \"AZUL\" SEGURANÇA, PROTEÇÃO & CIA LTDA"_qs.left(40);
        ASSERT_TRUE(FORNECE.add());
        for (int n = 1; n <= 3; ++n) {
            PRODUTO.rec().clear();
            PRODUTO.rec().CODIGOFILIAL = 1;
            // Fifteen characters, such as OCULOS-PROT-001, the same length as the upper bound of
            // Z's set below.
            PRODUTO.rec().CODIGOPRODUTO =
                QStringLiteral("OCULOS-PROT-%1").arg(n, 3, 10, QChar(u'0'));
            PRODUTO.rec().NOMEPRODUTO =
                QStringLiteral("ÁGUA SANITÁRIA \"FORTE\", GALÃO 5 LITROS & TAMPA %1")
                    .arg(n)
                    .left(50);
            PRODUTO.rec().COR = u"AZUL MARINHO ESCURO"_qs;
            PRODUTO.rec().NUMEROCOR = u"12345"_qs;
            PRODUTO.rec().ESTAMPA = u"LISTRADA"_qs;
            PRODUTO.rec().CODIGOFORNE = 1;
            ASSERT_TRUE(PRODUTO.add()) << qPrintable(files::error());
        }
        FORNECE.close();
        PRODUTO.close();
    }
    shell::SelectionRanges::Numero1 = shell::SelectionRanges::Numero2 = 1;
    shell::SelectionRanges::Produto1.clear();
    shell::SelectionRanges::Produto2 = QString(15, u'Z');
    // No used positions: the three products fill the first row, one in each column, so two of them
    // have a neighbour to their right.
    shell::SelectionRanges::Etiqueta = 1;
    const QString warning = u"As etiquetas de produtos precisam de 3,68 pol. de largura; o texto "
                            u"que passar da etiqueta será cortado."_qs;

    start(3);
    win::MessageBox *box = h.messageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->message().text, warning);
    ASSERT_TRUE(h.press(box, 2)); // another definition: the browse again
    // Makes a failed ASSERT inside the helper end this test too, instead of going on without a
    // chosen definition.
    ASSERT_NO_FATAL_FAILURE(chooseDefinition());
    box = h.messageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->message().text, warning);
    ASSERT_TRUE(h.press(box, 1)); // go on
    ASSERT_TRUE(h.answer(2));     // print, no preview
    ASSERT_TRUE(h.waitFor([&] { return answer != -1; }));
    shell::SelectionRanges::Numero1 = shell::SelectionRanges::Numero2 = 0;
    EXPECT_EQ(answer, 1);
    ASSERT_TRUE(firstPrinted);

    // On paper: each text ends inside the label it starts in (columns 2.625 apart from
    // the 0.1 margin, the definition's shift aside).
    for (const report::PageItem &item : firstPrinted->items)
        if (const auto *t = std::get_if<report::TextItem>(&item)) {
            // The column a text starts in, from 0. A left of 2767 gives 2667 / 2625, so column 1,
            // whose right edge is 100 + 2 * 2625 = 5350.
            const double label = std::floor((t->box.left() - 100) / 2625);
            const double edge = 100 + (label + 1) * 2625;
            // A box without a width of its own is measured from its text and font, so that it
            // cannot pass the edge check as if it were empty.
            const double width =
                t->box.width() > 0 ? t->box.width()
                                   : report::textWidth(t->text, t->font, report::Unit::Thousandths);
            // The half thousandth allows for rounding in the measured widths.
            EXPECT_LE(t->box.left() + width, edge + 0.5) << t->text.toStdString();
        }
    // In the text output every caption inside the label whole, once a label ("Nº da Cor:"
    // stops at the edge, as on paper).
    const QStringList text = report::TextPage::lines(*firstPrinted);
    const QString all = text.join(u'\n');
    // A caption counts only between separators: a line's start, a space or a bar before it, a
    // space or the line's end after it. "Nº da Cor:" printed whole would also match "Cor:" and
    // push its count above 3, so this check relies on that caption being cut at the edge.
    for (const QString &caption :
         {u"Código:"_qs, u"Produto:"_qs, u"Cor:"_qs, u"Estampa:"_qs, u"Forne:"_qs})
        EXPECT_EQ(all.count(QRegularExpression(
                      u"(^|[ |])"_qs + QRegularExpression::escape(caption) + u"( |$)"_qs,
                      QRegularExpression::MultilineOption)),
                  3)
            << caption.toStdString() << "\n"
            << all.toStdString();
    EXPECT_EQ(TextOutputCheck::faults(*firstPrinted).join(u'\n').toStdString(), "")
        << all.toStdString();
}
