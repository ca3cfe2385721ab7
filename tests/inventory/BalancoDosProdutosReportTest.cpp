/*
 * Fills a work file with balance rows and checks what the product-balance report makes of them:
 * printed text, first page, preview, PDF and final answer. Tests store rows through add or
 * addDays, then either run the report straight through with runBalance or start it with
 * startWithPreview and walk its windows in order: preview question, output choice, preview or
 * message box, end of run. Both paths leave their result in `answer`, 1 where the tests see pages
 * printed and 2 where nothing was.
 */
#include "PageLayoutCheck.h"
#include "Patience.h"
#include "ReportsFixture.h"

#include "inventory/BalancoDosProdutos_7.h"

#include "shell/ShellGlobals.h"
#include "shell/run/ReportDeclaration.h"

#include "data/files/WORK_3.h"
#include "platform/files/Files.h"
#include "platform/printlib/PrintSupport.h"
#include "platform/report/OutputChooserWindow.h"
#include "platform/report/TextPage.h"
#include "platform/rt/Context.h"
#include "platform/win/MessageBox.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

using data::WORK_3;

namespace {

// WORK_3 as the balance selection leaves it: per room, product and day, the first row
// with the stock before the day, the last with the stock at its end.
class BalancoDosProdutosReportTest : public ReportsFixture
{
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        // The file object is shared by the whole program, so it is pointed at the fixture's own
        // path before anything creates or opens it.
        WORK_3.setName(pathOf(QStringLiteral("WORK_3")));
        ASSERT_TRUE(WORK_3.createIfMissing());
        // Only room 1 and its products are registered; a row of room 2 therefore shows how the
        // report prints codes it cannot look up.
        addRoom(1, QStringLiteral("Central"));
        addProduct(1, QStringLiteral("A1"), QStringLiteral("Arruela"));
        addProduct(1, QStringLiteral("B2"), QStringLiteral("Bucha"));
    }
    // Quantities are decimal text, parsed by add. A `number` of 0 means a row without a note: add
    // then leaves its issue date and series empty, and the printed line ends at the stock.
    struct BalanceRow
    {
        uint16_t room;
        const char *product;
        // An offset in days from day1: 0 prints as 10/03/2026 and 1 as 11/03/2026.
        int32_t day;
        uint16_t operation;
        const char *entries;
        const char *exits;
        const char *before = "0";
        const char *after = "0";
        uint32_t number = 0;
    };
    void add(const BalanceRow &r)
    {
        rt::Context context;
        rt::ContextScope scope(context);
        ASSERT_TRUE(WORK_3.open());
        auto &wk3 = WORK_3.rec();
        // The record buffer is reused from row to row, so it is cleared before the fields are set;
        // otherwise a field not assigned here would carry over.
        wk3.clear();
        wk3.CODIGOFILIAL = r.room;
        wk3.CODIGOPRODUTO = QString::fromLatin1(r.product);
        wk3.DATAMOVIMENTO = day1 + r.day;
        wk3.DATAEMISSAO = r.number ? day1 + r.day : 0;
        wk3.NUMERONOTAF = r.number;
        wk3.SERIE = r.number ? QStringLiteral("1") : QString();
        wk3.OPERACAO = r.operation;
        wk3.ENTRADAS = rt::Decimal::parse(QString::fromLatin1(r.entries)).value();
        wk3.SAIDAS = rt::Decimal::parse(QString::fromLatin1(r.exits)).value();
        wk3.ESTOQUEANTERIOR = rt::Decimal::parse(QString::fromLatin1(r.before)).value();
        wk3.ESTOQUEATUAL = rt::Decimal::parse(QString::fromLatin1(r.after)).value();
        ASSERT_TRUE(WORK_3.add()) << qPrintable(files::error());
        WORK_3.close();
    }
    // Rows enough for several pages: one product a day, each with its own total.
    void addDays(int days)
    {
        rt::Context context;
        rt::ContextScope scope(context);
        ASSERT_TRUE(WORK_3.open());
        // One row a day gives each row a day heading and a total of its own, so the pages fill
        // quickly: 20 rows run from 10/03/2026 to 29/03/2026.
        for (int day = 0; day < days; ++day) {
            auto &wk3 = WORK_3.rec();
            wk3.clear();
            wk3.CODIGOFILIAL = 1;
            wk3.CODIGOPRODUTO = QStringLiteral("A1");
            wk3.DATAMOVIMENTO = day1 + day;
            wk3.OPERACAO = 1;
            wk3.ENTRADAS = rt::Decimal(1);
            ASSERT_TRUE(WORK_3.add()) << qPrintable(files::error());
        }
        WORK_3.close();
    }
    void runBalance() { runReport(inventory::BalancoDosProdutos_7); }

    // Starts the report and answers the preview question "&Sim".
    void startWithPreview()
    {
        // -1 marks a run that has not ended, which is what finished() waits on. It is reset here
        // because an earlier run in the same test may have left a 1, and the wait would then
        // return at once.
        answer = -1;
        h.start([this]() -> QCoro::Task<> {
            co_await inventory::BalancoDosProdutos_7();
            // Read inside the coroutine, after the report returns, because the answer belongs to
            // the context the run is on.
            answer = rt::Context::current().resposta;
        });
        win::MessageBox *box = h.messageBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->message().text, QStringLiteral("Deseja uma PREVISÃO deste Relatório ?"));
        EXPECT_EQ(box->message().caption, QStringLiteral("Previsão"));
        ASSERT_TRUE(h.press(box, 1));
    }
    // Picks the row with this text in "Selecione uma Saída"; false when it offers none.
    bool chooseOutput(const QString &row)
    {
        auto *window = h.find<report::OutputChooserWindow>(QStringLiteral("OutputChooserWindow"));
        if (!window)
            return false;
        QStringList rows;
        for (int i = 0; i < window->list()->count(); ++i)
            rows << window->list()->item(i)->text();
        // Kept before the search, so a test can check the whole list of outputs even when the
        // wanted one is missing.
        offered = rows;
        const int at = rows.indexOf(row);
        if (at < 0)
            return false;
        window->choose(at);
        return true;
    }
    bool finished()
    {
        return h.waitFor([&] { return answer != -1; });
    }
    void TearDown() override
    {
        // A program-wide setting that the PDF test turns on; left at 1 it would add the file
        // outputs to the chooser in later tests, and the one expecting the printer alone would
        // fail.
        shell::ShellGlobals::reportOutputs = 0;
        ReportsFixture::TearDown();
    }

    QStringList offered;
};

// A day's total line shows entries, then exits, and leaves a zero side blank: A1 on 10/03 gives
// "4.00 1.50", on 11/03 only "5.00". B2 on 11/03 moves nothing, so no total text follows its row.
TEST_F(BalancoDosProdutosReportTest, GroupsByRoomProductAndDayWithTheDayTotals)
{
    // Stored out of order: the report reads by room, product and day.
    add({1, "B2", 0, 2, "0", "3", "10", "7", 31});
    // Operations 777 and 888 print as "ACE" where the others print their number.
    add({1, "A1", 1, 777, "5", "0", "20", "25"});
    // The day's first row carries the stock before it and the last row the stock after: 10 + 4 −
    // 1.5 = 12.5. The zeros on the other sides print as blanks, so 10.00 and 12.50 each appear
    // once.
    add({1, "A1", 0, 1, "4", "0", "10", "0", 12});
    add({1, "A1", 0, 2, "0", "1.5", "0", "12.5", 13});
    // The codes still print, the room as "002", while the names are simply absent from the heading
    // and the row.
    add({2, "A1", 0, 888, "0", "2", "8", "6"}); // a room and product no longer there
    // The lone 0 in "Bucha 7.00 0 7.00" is the operation, which prints even when zero; the zero
    // entries and exits do not.
    add({1, "B2", 1, 0, "0", "0", "7", "7"});   // another adjustment type
    runBalance();
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(note, QString());
    EXPECT_EQ(printed(), "Trevolandime: 001 Central\n"
                         "Código: A1\n"
                         "D.Movimento: 10/03/2026\n"
                         "Arruela 10.00 4.00 1 1 12 10/03/2026\n"
                         "Arruela 1.50 2 12.50 1 13 10/03/2026\n"
                         "4.00 1.50\n"
                         "D.Movimento: 11/03/2026\n"
                         "Arruela 20.00 5.00 ACE 25.00\n"
                         "5.00\n"
                         "Código: B2\n"
                         "D.Movimento: 10/03/2026\n"
                         "Bucha 10.00 3.00 2 7.00 1 31 10/03/2026\n"
                         "3.00\n"
                         "D.Movimento: 11/03/2026\n"
                         "Bucha 7.00 0 7.00\n"
                         "Trevolandime: 002\n"
                         "Código: A1\n"
                         "D.Movimento: 10/03/2026\n"
                         "8.00 2.00 ACE 6.00\n"
                         "2.00");
}

// An opening heads its day as the change it makes, marked "ABE": the 6 before it and 4
// entering, or the 15 before it and 5 leaving; its day's totals count it: 6 + 4 + 3 = 13,
// then 13 − 2 = 11; 15 − 5 = 10.
TEST_F(BalancoDosProdutosReportTest, AnOpeningPrintsAsTheChangeItMakes)
{
    add({1, "A1", 0, 950, "4", "0", "6", "0"});
    add({1, "A1", 0, 1, "3", "0", "0", "13", 12});
    add({1, "A1", 1, 2, "0", "2", "13", "11", 13});
    // The only row of its day, so it is both first and last and prints both stocks, 15.00 and
    // 10.00. The opening of A1 above leaves its closing stock to the row after it.
    add({1, "B2", 0, 950, "0", "5", "15", "10"});
    runBalance();
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(printed(), "Trevolandime: 001 Central\n"
                         "Código: A1\n"
                         "D.Movimento: 10/03/2026\n"
                         "Arruela 6.00 4.00 ABE\n"
                         "Arruela 3.00 1 13.00 1 12 10/03/2026\n"
                         "7.00\n"
                         "D.Movimento: 11/03/2026\n"
                         "Arruela 13.00 2.00 2 11.00 1 13 11/03/2026\n"
                         "2.00\n"
                         "Código: B2\n"
                         "D.Movimento: 10/03/2026\n"
                         "Bucha 15.00 5.00 ABE 10.00\n"
                         "5.00");
    // The checks end here unless a screenshot directory is set; the rest runs the same rows again
    // through the preview to save a picture.
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    answer = -1;
    startWithPreview();
    ASSERT_TRUE(chooseOutput(QStringLiteral("Impressora")));
    QWidget *preview = nullptr;
    ASSERT_TRUE(h.waitFor([&] { return (preview = h.find(QStringLiteral("ITPreviewer1"))); }));
    h.settle(500);
    EXPECT_TRUE(preview->grab().save(
        QDir(dir).filePath(QStringLiteral("BalancoDosProdutos-abertura.png"))));
    preview->close();
    // Closing the preview lets the run go on to its end. The test waits for that, since the
    // running coroutine still writes to this fixture.
    ASSERT_TRUE(finished());
}

// Item rows of one day set closer together than a line of text, a name longer than its
// column: on paper nothing stands over anything else, and the text output gives each
// printed row a line of its own with every column at its place.
TEST_F(BalancoDosProdutosReportTest, TheFirstPageAndItsTextOutputKeepEveryRowAndColumn)
{
    addProduct(1, QStringLiteral("OCU001"),
               QStringLiteral("ÓCULOS DE PROTEÇÃO INCOLOR ANTIEMBAÇANTE"));
    // The stocks chain from row to row: 10 + 12.5 = 22.5, − 1.5 = 21, − 3 = 18. The eight-digit
    // note numbers make the number column wide as well.
    add({1, "OCU001", 0, 1, "12.5", "0", "10", "22.5", 12345678});
    add({1, "OCU001", 0, 2, "0", "1.5", "22.5", "21", 87654321});
    add({1, "OCU001", 0, 2, "0", "3", "21", "18", 13});
    runBalance();
    ASSERT_TRUE(firstPage);
    const QStringList text = report::TextPage::lines(*firstPage);
    // The page's left column stands within five millimetres of the paper's edge, and
    // the name's field cuts a long name on paper too, as designed.
    PageLayoutCheck check;
    // The cut is excused only for text beginning with this product's name, so a cut in another
    // text still counts as a fault.
    check.exceptions = {u"outside the margin: "_qs, u"cut: \"ÓCULOS"_qs};
    EXPECT_EQ(check.faults(*firstPage).join(u'\n').toStdString(), "")
        << text.join(u'\n').toStdString();
    if (const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR"); !dir.isEmpty()) {
        QFile file(dir + u"/balanco-texto.txt"_qs);
        if (file.open(QIODevice::WriteOnly))
            file.write(text.join(u'\n').toUtf8() + '\n');
        writeHtmlAndPdf(*firstPage, dir + u"/balanco"_qs);
    }
}

// Names of every length before the stock, from a short one to one that fills its
// field: in the text output each value ends at one column in every row, as on paper,
// and a name that would reach the stock before the day is cut a blank short of it.
TEST_F(BalancoDosProdutosReportTest, EveryValueOfTheTextOutputStandsInItsColumnWhateverTheName)
{
    // With Arruela the names are 6, 7, 40 and 50 characters long, so a column that shifted with
    // the name's length would show up between the rows.
    addProduct(1, u"CAP001"_qs, u"CAPACETE DE SEGURANÇA ABA FRONTAL BRANCO"_qs);
    addProduct(1, u"LUV001"_qs, u"LUVA NITRÍLICA AZUL TAMANHO GRANDE PUNHO LONGO CAN"_qs);
    addProduct(1, u"OCU001"_qs, u"ÓCULOS"_qs);
    // Each product has a stock before the day that no other row has, by which its line is found
    // below. The note numbers matter too: they put text after the closing stock, so that value is
    // followed by a blank like the others.
    add({1, "A1", 0, 1, "4", "0", "11", "15", 1});
    add({1, "CAP001", 0, 1, "5", "0", "22", "27", 2});
    add({1, "LUV001", 0, 1, "6", "0", "33", "39", 3});
    add({1, "OCU001", 0, 1, "7", "0", "44", "51", 4});
    runBalance();
    ASSERT_TRUE(firstPage);
    const QStringList text = report::TextPage::lines(*firstPage);
    const std::string shown = text.join(u'\n').toStdString();
    // Where each value of a detail line ends, by its product's stock before the day.
    struct Row
    {
        const char16_t *before, *entry, *after;
    };
    const Row rows[] = {{u"11.00", u"4.00", u"15.00"},
                        {u"22.00", u"5.00", u"27.00"},
                        {u"33.00", u"6.00", u"39.00"},
                        {u"44.00", u"7.00", u"51.00"}};
    // Each set gathers the end column of one value over the four rows. Equal columns collapse into
    // one member, so a size above 1 means that some row is shifted.
    std::set<qsizetype> beforeEnds, entryEnds, afterEnds;
    for (const Row &r : rows) {
        const QString before = QString::fromUtf16(r.before);
        // The blanks around the value make it match whole: 4.00 is not found inside 44.00.
        const auto line = std::find_if(text.begin(), text.end(), [&](const QString &l) {
            return l.contains(u' ' + before + u' ');
        });
        ASSERT_NE(line, text.end()) << shown;
        const auto end = [&](const char16_t *value) {
            const QString v = QString::fromUtf16(value);
            // The match starts at the blank, so 1 is added to reach the value and its length to
            // pass it: a blank at 40 puts 4.00 at 41 and its end at 45. Comparing ends rather than
            // starts suits right-aligned numbers of different widths.
            return line->indexOf(u' ' + v + u' ') + 1 + v.size();
        };
        beforeEnds.insert(end(r.before));
        entryEnds.insert(end(r.entry));
        afterEnds.insert(end(r.after));
    }
    EXPECT_EQ(beforeEnds.size(), 1u) << "\"Estoque Anterior\" moves:\n" << shown;
    EXPECT_EQ(entryEnds.size(), 1u) << "\"Entradas\" moves:\n" << shown;
    EXPECT_EQ(afterEnds.size(), 1u) << "\"Estoque Atual\" moves:\n" << shown;
    // The page check compares every text's column with its place on paper.
    PageLayoutCheck check;
    // Only the 40- and 50-character names may be cut; Arruela and ÓCULOS must print whole.
    check.exceptions = {u"outside the margin: "_qs, u"cut: \"CAPACETE"_qs, u"cut: \"LUVA"_qs};
    EXPECT_EQ(check.faults(*firstPage).join(u'\n').toStdString(), "") << shown;
    if (const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR"); !dir.isEmpty()) {
        QFile file(dir + u"/balanco-nomes-longos.txt"_qs);
        if (file.open(QIODevice::WriteOnly))
            file.write(text.join(u'\n').toUtf8() + '\n');
    }
}

TEST_F(BalancoDosProdutosReportTest, ADayTotalOfAHundredThousandOrMorePrintsWhole)
{
    add({1, "A1", 0, 1, "99999.5", "0", "0", "0", 1});
    // The total is summed from the entries, 99999.5 + 150000.25 = 249999.75, while the closing
    // stock prints as stored, 250000, so the two figures differ on purpose of the data.
    add({1, "A1", 0, 1, "150000.25", "0", "0", "250000", 2});
    runBalance();
    EXPECT_EQ(answer, 1);
    // The pictures group thousands with '.' as stored ("@n12..2b").
    EXPECT_EQ(printed(), "Trevolandime: 001 Central\n"
                         "Código: A1\n"
                         "D.Movimento: 10/03/2026\n"
                         "Arruela 99.999.50 1 1 1 10/03/2026\n"
                         "Arruela 150.000.25 1 250.000.00 1 2 10/03/2026\n"
                         "249.999.75");
}

TEST_F(BalancoDosProdutosReportTest, AnEmptyWorkFilePrintsNothing)
{
    runBalance();
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(note, QStringLiteral("Nada a Imprimir.")) << qPrintable(note);
    EXPECT_EQ(pagesPrinted, 0);
}

TEST_F(BalancoDosProdutosReportTest, AnEmptyWorkFileWithThePreviewSaysSemPrevisao)
{
    // The preview question and the output choice come before the report finds that it has no rows,
    // so both must be answered before the "Sem Previsão." box can appear.
    startWithPreview();
    ASSERT_TRUE(chooseOutput(QStringLiteral("Impressora")));
    EXPECT_EQ(offered, QStringList{QStringLiteral("Impressora")}); // file outputs not offered
    win::MessageBox *box = h.messageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->message().text, QStringLiteral("Sem Previsão."));
    EXPECT_EQ(box->message().caption, QStringLiteral("NOTA..."));
    ASSERT_TRUE(h.press(box, 1));
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer, 2);
}

TEST_F(BalancoDosProdutosReportTest, CancelWithThePartialPreviewShowsThePagesSoFar)
{
    addDays(600);
    // A longer pause between slices leaves time to press the cancel button while the run is still
    // going.
    shell::run::reportTickInterval = 300;
    startWithPreview();
    ASSERT_TRUE(chooseOutput(QStringLiteral("Impressora")));
    // A few slices, so pages are recorded: 25 rows a slice, 600 rows.
    ASSERT_TRUE(h.waitFor([&] {
        // The label may not be there yet; a null result only makes the wait try again. The number
        // is the text before '%', and text that is not a number counts as 0. 13 percent of 600
        // rows is 78, just past three slices.
        auto *line = h.find<QLabel>(QStringLiteral("?PROGRESS:PCTTEXT"), 0);
        return line && line->text().trimmed().section(u'%', 0, 0).toInt() >= 13;
    }));
    ASSERT_TRUE(h.click(QStringLiteral("?PROGRESS:CANCEL")));
    win::MessageBox *sure = h.messageBox();
    ASSERT_TRUE(sure);
    EXPECT_EQ(sure->message().text,
              QStringLiteral("Tem Certeza que deseja CANCELAR este Relatório ?"));
    ASSERT_TRUE(h.press(sure, 1));
    // Cancelling takes two answers: the first confirms the cancel, the second asks whether to
    // preview the pages recorded so far.
    win::MessageBox *partial = h.messageBox();
    ASSERT_TRUE(partial);
    EXPECT_TRUE(partial->message().text.contains(QStringLiteral("Deseja a Previsão do Relatório")));
    ASSERT_TRUE(h.press(partial, 1));
    QWidget *preview = h.find(QStringLiteral("ITPreviewer1"));
    ASSERT_TRUE(preview);
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        h.settle(500);
        EXPECT_TRUE(
            preview->grab().save(QDir(dir).filePath(QStringLiteral("BalancoDosProdutos.png"))));
    }
    preview->close();
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer, 2); // closed without printing
    EXPECT_EQ(pagesPrinted, 0);
}

TEST_F(BalancoDosProdutosReportTest, ThePdfChosenBeforeThePreviewHoldsTheTitleDatesAndTotals)
{
    shell::ShellGlobals::reportOutputs = 1;
    add({1, "A1", 0, 1, "4", "0", "10", "0", 12});
    add({1, "A1", 0, 2, "0", "1.5", "0", "12.5", 13});
    // Printing straight away asks for no output: the run ends on the stand-in printer.
    runBalance();
    EXPECT_EQ(answer, 1);

    startWithPreview();
    ASSERT_TRUE(chooseOutput(QStringLiteral("PDF")));
    EXPECT_EQ(offered.size(), 4) << qPrintable(offered.join(u','));
    QWidget *preview = h.find(QStringLiteral("ITPreviewer1"));
    ASSERT_TRUE(preview);
    // With PDF chosen, closing the preview leads on to the save dialog; with the printer chosen it
    // ends the run, as the cancel test shows.
    preview->close();
    QFileDialog *dialog = nullptr;
    ASSERT_TRUE(h.waitFor(
        [&] { return (dialog = h.find<QFileDialog>(QStringLiteral("ReportSaveDialog"))); }));
    EXPECT_TRUE(
        dialog->selectedFiles().value(0).endsWith(QStringLiteral("BalancoDosProdutos.PDF")));
    // The directory and the PDF in it are removed when this object goes out of scope, so the file
    // is read before the test returns.
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("BalancoDosProdutos.PDF"));
    dialog->selectFile(file);
    // QFileDialog declares accept() protected, while QDialog has it public. The call is virtual,
    // so the file dialog's own accept still runs.
    static_cast<QDialog *>(dialog)->accept();
    win::MessageBox *box = h.messageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->message().text,
              QStringLiteral("Relatório gravado em ") + QDir::toNativeSeparators(file));
    ASSERT_TRUE(h.press(box, 1));
    ASSERT_TRUE(finished());
    // A new QFileInfo on each try reads the size afresh instead of repeating a cached one;
    // pdftotext is started only once the file has content.
    ASSERT_TRUE(h.waitFor([&] { return QFileInfo(file).size() > 0; }));
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    // Also false when pdftotext cannot be started, so the test needs that tool installed.
    ASSERT_TRUE(tool.waitForFinished(testing_patience::limit));
    const QString text = QString::fromUtf8(tool.readAllStandardOutput());
    // Both rows lie on 10/03/2026, so 09/04/2026 can only come from the period in the title.
    for (const QString &wanted :
         {QStringLiteral("CONTROLE DE TREVOLANDIME"), QStringLiteral("Histórico dos Produtos, de:"),
          QStringLiteral("10/03/2026"), QStringLiteral("09/04/2026"),
          QStringLiteral("ACE = Acerto de Balanço"), QStringLiteral("Estoque Anterior:"),
          QStringLiteral("Arruela"), QStringLiteral("4.00"), QStringLiteral("1.50")})
        EXPECT_TRUE(text.contains(wanted)) << qPrintable(wanted) << "\n" << qPrintable(text);
}

TEST_F(BalancoDosProdutosReportTest, TwoCopiesFromThePreviewPrintEveryPageTwice)
{
    // With no copies made by the printer, the second copy has to come from the report's own
    // output, where `lines` can count it.
    printlib::setSupportedAnswer(0); // a printer that cannot make copies
    addDays(20);                     // two pages
    startWithPreview();
    ASSERT_TRUE(chooseOutput(QStringLiteral("Impressora")));
    QWidget *preview = h.find(QStringLiteral("ITPreviewer1"));
    ASSERT_TRUE(preview);
    h.find<QSpinBox>(QStringLiteral("?ITP:CopiesToPrint"))->setValue(2);
    auto *print = preview->findChild<QAction *>(QStringLiteral("?MenuImprimir"));
    ASSERT_TRUE(print);
    print->trigger();
    ASSERT_TRUE(finished());
    // The setting is global and is put back once the run has ended, before the checks, so that a
    // failed expectation does not matter to it.
    printlib::setSupportedAnswer(std::nullopt);
    EXPECT_EQ(answer, 1);
    // The first and last of the 20 days stand on different pages, so two of each show that both
    // pages were repeated; 20 rows in two copies make the 40 below.
    EXPECT_EQ(lines.count(QStringLiteral("D.Movimento: 10/03/2026")), 2);
    EXPECT_EQ(lines.count(QStringLiteral("D.Movimento: 29/03/2026")), 2);
    EXPECT_EQ(lines.count(QStringLiteral("Arruela 1.00 1")), 40);
}

} // namespace
