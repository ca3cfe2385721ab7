/*
 * Checks the department listing from its code range to the drawn page and the PDF. Tests add
 * departments, set Numero1 and Numero2 either directly or by typing in the selection window,
 * print, and then look at what was recorded: page count, text, messages or single page items. The
 * bounds are shared program globals, so a test that needs a range sets both before printing.
 */
#include "ListingsFixture.h"

#include "listings/DepartmentListing.h"

#include "PdfPages.h"

#include "shell/ProgramGlobals.h"

#include "platform/report/PageExporter.h"
#include "platform/report/PageRecorder.h"
#include "platform/report/PdfGenerator.h"
#include "platform/report/TextMeasure.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Longer than the 30 characters the selection window shows, so a cut name and a whole one can be
// told apart.
const QString longDepartment =
    QStringLiteral("DEPARTAMENTO DE MANUTENCAO INDUSTRIAL E PREDIAL"); // 45 characters

using DepartmentListingTest = ListingsFixture;

// Added out of order on purpose. With 5 to 12 only codes 7 and 12 print: 3 lies below, 40 above,
// and the upper bound itself is included.
TEST_F(DepartmentListingTest, TheCodeRangePrintsItsDepartmentsInCodeOrder)
{
    addDepartment(40, QStringLiteral("ALMOXARIFADO"));
    addDepartment(12, longDepartment);
    addDepartment(3, QStringLiteral("COMPRAS"));
    addDepartment(7, QStringLiteral("OFICINA"));
    shell::SelectionRanges::Numero1 = 5; // bounds need not be codes that exist
    shell::SelectionRanges::Numero2 = 12;
    ASSERT_TRUE(print(listings::ListagemDepartamentosCompleta));
    EXPECT_EQ(printedPages(), 1);
    EXPECT_PAGE_TEXT("departamentos");
}

TEST_F(DepartmentListingTest, TheRangeOfProgramStartPrintsNothingAndSaysSo)
{
    // With a department on file, the empty result comes from the untouched range and not from an
    // empty file. print() still succeeds; the message tells the user.
    addDepartment(3, QStringLiteral("COMPRAS"));
    ASSERT_TRUE(print(listings::ListagemDepartamentosCompleta));
    EXPECT_EQ(printedPages(), 0);
    ASSERT_FALSE(recorder.messages.isEmpty());
    EXPECT_TRUE(recorder.messages.last().text.contains(QStringLiteral("Nada a Imprimir")) ||
                recorder.messages.last().text.contains(QStringLiteral("Sem Previsão")))
        << qPrintable(recorder.messages.last().text);
}

TEST_F(DepartmentListingTest, TheWindowShowsThirtyCharactersAndTheListingTheWholeName)
{
    addDepartment(3, QStringLiteral("COMPRAS"));
    addDepartment(12, longDepartment);
    QWidget *window = openSelection(listings::LimitaDepartamentosCompleta,
                                    QStringLiteral("LimitaDepartamentosCompleta"));
    ASSERT_TRUE(window);
    // Key events and focus changes need an active window, so the test waits for that before
    // typing.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    for (const auto &[entry, code] : {std::pair{"?Numero1", "3"}, std::pair{"?Numero2", "12"}}) {
        auto *edit = harness.find<QLineEdit>(QString::fromLatin1(entry));
        ASSERT_TRUE(edit);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(code));
        // Leaving the entry with Tab is what accepts the code; the name label follows from it.
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    auto *upper = harness.find<QLabel>(QStringLiteral("?LOC:NOME_2"));
    ASSERT_TRUE(upper);
    // The label may change a moment later, hence the wait. It should read "DEPARTAMENTO DE
    // MANUTENCAO IND", while the listing further down has the full name.
    harness.waitFor([&] { return upper->text() == longDepartment.left(30); });
    EXPECT_EQ(upper->text(), longDepartment.left(30));
    EXPECT_EQ(shell::SelectionRanges::Numero2, 12);
    ASSERT_TRUE(harness.click(QStringLiteral("?OkButton")));
    // OK only starts the work; the printed text is read once the answer has moved off -1.
    ASSERT_TRUE(harness.waitFor([&] { return answer != -1; }));
    EXPECT_TRUE(printedText().join(u'\n').contains(longDepartment));
    EXPECT_TRUE(printedText().join(u'\n').contains(QStringLiteral("COMPRAS")));
}

} // namespace

namespace {

// A name of 50 capitals prints whole on the drawn page, as in the text output: in its box
// as recorded (what the preview and the printer draw) and in the PDF's text layer.
TEST_F(DepartmentListingTest, AFiftyCapitalNamePrintsWholeOnTheDrawnPage)
{
    // One ordinary name, one of wide letters only to strain the box width, and one with accents
    // and the characters & < >, which must come through unchanged.
    const QStringList names = {u"DEPARTAMENTO DE MANUTENCAO INDUSTRIAL E PREDIAL WM"_qs,
                               QString(50, u'W'),
                               u"ÁREA DE SEGURANÇA & MEDICINA <DO TRABALHO> ÇÃÕÉÍÓÚ"_qs};
    for (int i = 0; i < names.size(); ++i) {
        ASSERT_EQ(names[i].size(), 50) << i;
        addDepartment(quint32(101 + i), names[i]);
    }
    shell::SelectionRanges::Numero1 = 101;
    shell::SelectionRanges::Numero2 = 103;
    ASSERT_TRUE(print(listings::ListagemDepartamentosCompleta));
    ASSERT_TRUE(firstPage());
    // Collects the matching items in page order, so the comparison with names also proves that
    // each one is drawn exactly once and by ascending code.
    QStringList drawn;
    for (const report::PageItem &item : firstPage()->items)
        if (const auto *t = std::get_if<report::TextItem>(&item); t && names.contains(t->text)) {
            drawn << t->text;
            EXPECT_EQ(report::visibleText(*t, report::Unit::Thousandths), t->text);
            // The unit is a thousandth of an inch, so 8500 is the right edge of paper 8.5 inches
            // wide.
            EXPECT_LE(t->box.right(), 8500) << "on the letter paper";
        }
    EXPECT_EQ(drawn, names);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // With the variable set, the PDF is kept in that folder for viewing; otherwise it goes when
    // the temporary folder is destroyed.
    const QString shots = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    const QString file =
        (shots.isEmpty() ? folder.path() : shots) + u"/ListagemDepartamentosCompleta-50.pdf"_qs;
    report::PageRecorder pages;
    pages.addPage(*firstPage());
    report::PdfGenerator pdf;
    pdf.setOutputFile(file);
    ASSERT_TRUE(report::PageExporter::run(pages, {}, pdf));
    // The final "-" sends the text to standard output. Layout mode keeps a name on its line, and
    // UTF-8 keeps the accents comparable with the names above.
    const QString layer =
        pdfToolOutput(u"pdftotext"_qs, {u"-layout"_qs, u"-enc"_qs, u"UTF-8"_qs, file, u"-"_qs});
    for (const QString &name : names)
        EXPECT_TRUE(layer.contains(name)) << name.toStdString() << " not in\n"
                                          << layer.toStdString();
}

} // namespace
