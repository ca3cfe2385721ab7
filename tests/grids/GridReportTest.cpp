#include "GridsFixture.h"

#include "grids/GridReport.h"
#include "shell/ProgramGlobals.h"
#include "shell/run/ProcessDeclaration.h"

#include "platform/gridlib/GridLibrary.h"
#include "platform/gridlib/GridSettings.h"
#include "platform/rt/Context.h"
#include "platform/rt/DayDate.h"
#include "platform/rt/Ini.h"
#include "platform/win/MessageBox.h"
#include "ui/preview/PreviewWindow.h"

#include "platform/report/PrinterOutput.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using grids::GridKind;
using shell::SelectionRanges;

namespace {

// Grid runs with a stand-in settings dialog (confirmed or not, straight to the
// printer) and a stand-in answer to Esc; the library's settings in a folder of the test.
class GridReportTest : public GridsFixture
{
protected:
    void SetUp() override
    {
        GridsFixture::SetUp();
        ASSERT_TRUE(gridFolder.isValid());
        savedGridFolder = gridlib::libraryFolder();
        gridlib::libraryFolder() = gridFolder.path();
        addGridParties();
        addProduct(1, QStringLiteral("P1"), QStringLiteral("PARAFUSO"));
        addProduct(1, QStringLiteral("P2"), QStringLiteral("PORCA"));
        jan10 = rt::makeDate(1, 10, 2024);
        feb15 = rt::makeDate(2, 15, 2024);
        SelectionRanges::Numero1 = 1;
        SelectionRanges::Numero3 = 1;
        SelectionRanges::Data1 = rt::makeDate(1, 1, 2024);
        SelectionRanges::Data2 = rt::makeDate(3, 31, 2024);
        gridlib::setSettingsDialog([this](gridlib::GridSettings &settings) -> QCoro::Task<bool> {
            ++dialogs;
            settings.preview = preview;
            settings.copies = copies;
            settings.paperBin = paperBin;
            if (!sortModes.isEmpty())
                settings.sortModes = sortModes;
            co_return confirm;
        });
        gridlib::setUserInterrupt([this](int goOn, int) -> QCoro::Task<int> {
            ++interrupts;
            co_return escAnswer;
        });
    }
    void TearDown() override
    {
        gridlib::setSettingsDialog({});
        gridlib::setUserInterrupt({});
        gridlib::libraryFolder() = savedGridFolder;
        GridsFixture::TearDown();
    }

    // Starts the grid and confirms its filter window.
    void startGrid(GridKind kind)
    {
        answer = -1;
        h.start([this, kind]() -> QCoro::Task<> {
            co_await grids::runGridReport(kind);
            answer = rt::Context::current().resposta;
        });
        auto *ok = h.find<QPushButton>(QStringLiteral("?OkButton"));
        ASSERT_TRUE(ok);
        ok->click();
    }
    void runGrid(GridKind kind)
    {
        startGrid(kind);
        ASSERT_TRUE(h.waitFor([&] { return answer != -1 || h.messageBox(0); }));
    }

    // Every printed line, the ones the fixture counts as page header included.
    std::string gridPrinted() const { return (headerLines + lines).join(u'\n').toStdString(); }
    QStringList gridLines() const { return headerLines + lines; }

    // The top of the first page's text that starts with `prefix`; -1 when none does.
    double gridTextTop(const QString &prefix) const
    {
        if (firstPage)
            for (const report::PageItem &item : firstPage->items)
                if (const auto *t = std::get_if<report::TextItem>(&item))
                    if (t->text.startsWith(prefix))
                        return t->box.top();
        return -1;
    }

    QTemporaryDir gridFolder;
    QString savedGridFolder;
    int32_t jan10 = 0, feb15 = 0;
    bool confirm = true, preview = false;
    int copies = 1, paperBin = 0;
    QString sortModes; // the dialog's sort letters; empty keeps the settings'
    int dialogs = 0, interrupts = 0, escAnswer = 1;
    int answer = -1;
};

TEST_F(GridReportTest, TheGridPrintsTheMonthTotalsOfTheWorkFile)
{
    addExit({.room = 1, .department = 1, .number = 1, .date = jan10}, {{"P1", "0", false, "2"}});
    addExit({.room = 1, .department = 1, .number = 2, .date = jan10},
            {{"P1", "0", false, "3.5"}, {"P2", "0", false, "4"}});
    addExit({.room = 1, .department = 1, .number = 3, .date = feb15}, {{"P1", "0", false, "1"}});
    runGrid(GridKind::Departamento);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(dialogs, 1);
    // The header band (page text, legend), the corner with the department, month titles,
    // lines titled before their "^", the totals line.
    EXPECT_EQ(gridPrinted(), "Página:  1\n"
                             "MAIS saídas\n"
                             "MENOS saídas\n"
                             "Ranking de Saídas por Departamento - DE 01/01/2024 A 31/03/2024\n"
                             "Manutenção JAN/2024 FEV/2024 Total\n"
                             "PARAFUSO 5,50 1,00 6,50\n"
                             "PORCA 4,00 4,00\n"
                             "Total 9,50 1,00 10,50");
    EXPECT_EQ(pageFilesPrinted, 1) << "a long grid keeps no page in memory";
}

// The settings' paper bin goes to the printer with the job.
TEST_F(GridReportTest, TheSettingsPaperBinGoesToThePrinter)
{
    addExit({.room = 1, .department = 1, .number = 1, .date = jan10}, {{"P1", "0", false, "2"}});
    paperBin = 4; // manual feed
    runGrid(GridKind::Departamento);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(lastPrint.paperBin, 4);
    struct BinCase
    {
        int bin;
        std::optional<QPrinter::PaperSource> source;
    };
    for (const BinCase c :
         {BinCase{0, std::nullopt}, BinCase{1, QPrinter::OnlyOne}, BinCase{4, QPrinter::Manual},
          BinCase{14, QPrinter::Cassette}, BinCase{12, std::nullopt}})
        EXPECT_EQ(report::paperSource(c.bin), c.source) << c.bin;
}

// The header band's legend: an ellipse outlined green, then one outlined red.
TEST_F(GridReportTest, TheLegendMarksAreEllipses)
{
    addExit({.room = 1, .department = 1, .number = 1, .date = jan10}, {{"P1", "0", false, "2"}});
    runGrid(GridKind::Departamento);
    ASSERT_TRUE(firstPage);
    QList<QColor> rings;
    for (const report::PageItem &item : firstPage->items)
        if (const auto *b = std::get_if<report::BoxItem>(&item); b && b->ellipse)
            rings << b->border;
    EXPECT_EQ(rings, (QList<QColor>{QColor(0, 0x80, 0), QColor(0xFF, 0, 0)}));
}

// The sort letters of the settings order the rows and the columns, by title or by
// total, either way; the cells follow their row and column.
TEST_F(GridReportTest, TheSortSettingsOrderRowsAndColumns)
{
    // Totals: PARAFUSO 5, PORCA 4, ARRUELA 1,5; JAN 3, FEV 7, MAR 0,5. No order by total
    // is an order by title here.
    addProduct(1, QStringLiteral("P3"), QStringLiteral("ARRUELA"));
    const int32_t mar20 = rt::makeDate(3, 20, 2024);
    addExit({.room = 1, .department = 1, .number = 1, .date = jan10},
            {{"P1", "0", false, "2"}, {"P3", "0", false, "1"}});
    addExit({.room = 1, .department = 1, .number = 2, .date = feb15},
            {{"P1", "0", false, "3"}, {"P2", "0", false, "4"}});
    addExit({.room = 1, .department = 1, .number = 3, .date = mar20}, {{"P3", "0", false, "0.5"}});
    struct SortCase
    {
        const char *letters;
        QStringList body; // the column titles, the rows, the totals line
    };
    const QStringList byTitles = {"Manutenção JAN/2024 FEV/2024 MAR/2024 Total",
                                  "ARRUELA 1,00 0,50 1,50", "PARAFUSO 2,00 3,00 5,00",
                                  "PORCA 4,00 4,00", "Total 3,00 7,00 0,50 10,50"};
    const SortCase cases[] = {
        {"AAAAN", byTitles},
        {"ADADN",
         {"Manutenção MAR/2024 FEV/2024 JAN/2024 Total", "PORCA 4,00 4,00",
          "PARAFUSO 3,00 2,00 5,00", "ARRUELA 0,50 1,00 1,50", "Total 0,50 7,00 3,00 10,50"}},
        {"TDTDN",
         {"Manutenção FEV/2024 JAN/2024 MAR/2024 Total", "PARAFUSO 3,00 2,00 5,00",
          "PORCA 4,00 4,00", "ARRUELA 1,00 0,50 1,50", "Total 7,00 3,00 0,50 10,50"}},
        {"TATAN",
         {"Manutenção MAR/2024 JAN/2024 FEV/2024 Total", "ARRUELA 0,50 1,00 1,50",
          "PORCA 4,00 4,00", "PARAFUSO 2,00 3,00 5,00", "Total 0,50 3,00 7,00 10,50"}},
        {"TDAAN", // rows by total, columns by title
         {"Manutenção JAN/2024 FEV/2024 MAR/2024 Total", "PARAFUSO 2,00 3,00 5,00",
          "PORCA 4,00 4,00", "ARRUELA 1,00 0,50 1,50", "Total 3,00 7,00 0,50 10,50"}},
        {"XYZWN", byTitles}, // letters it does not know: by title, ascending
    };
    for (const SortCase &c : cases) {
        SCOPED_TRACE(c.letters);
        lines.clear();
        headerLines.clear();
        sortModes = QString::fromLatin1(c.letters);
        runGrid(GridKind::Departamento);
        ASSERT_NE(answer, -1) << gridPrinted();
        EXPECT_EQ(gridLines().mid(4), c.body) << gridPrinted();
    }
}

// The grid's texts as a user types them in the library's own settings dialog: each
// entry's text replaced, the preview turned off, OK.
class GridCaptionsTest : public GridReportTest
{
protected:
    void SetUp() override
    {
        GridReportTest::SetUp();
        gridlib::setSettingsDialog({});
        addExit({.room = 1, .department = 1, .number = 1, .date = jan10},
                {{"P1", "0", false, "2"}});
    }

    void runWithDialog(const std::vector<std::pair<const char *, const char *>> &captions)
    {
        answer = -1;
        lines.clear();
        headerLines.clear();
        firstPage.reset();
        startGrid(GridKind::Departamento);
        for (const auto &[name, text] : captions) {
            QWidget *edit = h.find(QString::fromLatin1(name));
            ASSERT_TRUE(edit) << name;
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Backspace);
            ASSERT_TRUE(h.type(edit, QString::fromUtf8(text)));
        }
        auto *previewBox = h.find<QCheckBox>(QStringLiteral("?Preview"));
        ASSERT_TRUE(previewBox);
        if (previewBox->isChecked())
            QTest::keyClick(previewBox, Qt::Key_Space);
        ASSERT_TRUE(h.click(QStringLiteral("?OkButton")));
        ASSERT_TRUE(h.waitFor([&] { return answer != -1; })) << gridPrinted();
    }

    // The grid's lines: the printed lines after the page text and the legend.
    QStringList gridBody() const { return gridLines().mid(3); }

    QString keptCaption(const char *key) const
    {
        return rt::getIni(QStringLiteral("RankingSaidasDepartament"), QString::fromLatin1(key),
                          QStringLiteral("(none)"),
                          gridFolder.filePath(QStringLiteral("GRIDLIB.INI")));
    }
};

// Texts typed in the dialog are kept under the grid's name and printed by this run and
// by the next one.
TEST_F(GridCaptionsTest, EditedCaptionsAreKeptAndPrintedByTheNextRun)
{
    runWithDialog({{"?Title", "Saídas do Trimestre"},
                   {"?TotalsLabel", "Soma"},
                   {"?RowTotalTitle", "Acumulado"}});
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(keptCaption("Title"), QStringLiteral("Saídas do Trimestre"));
    EXPECT_EQ(keptCaption("TotalsLabel"), QStringLiteral("Soma"));
    const QStringList expected = {
        QStringLiteral("Saídas do Trimestre - DE 01/01/2024 A 31/03/2024"),
        QStringLiteral("Manutenção JAN/2024 Acumulado"), QStringLiteral("PARAFUSO 2,00 2,00"),
        QStringLiteral("Soma 2,00 2,00")};
    EXPECT_EQ(gridBody(), expected);

    runWithDialog({});
    EXPECT_EQ(gridBody(), expected);
    // Another grid keeps its own title.
    lines.clear();
    headerLines.clear();
    gridlib::setSettingsDialog(
        [](gridlib::GridSettings &) -> QCoro::Task<bool> { co_return true; });
    runGrid(GridKind::Produto);
    EXPECT_TRUE(
        gridBody().value(0).startsWith(QStringLiteral("Ranking de Saídas por Produto - DE ")))
        << gridPrinted();
}

// The two order boxes of the dialog give the sort letters, kept for the next run,
// which opens showing them.
TEST_F(GridCaptionsTest, TheOrderChosenInTheDialogIsKeptAndShownAgain)
{
    addExit({.room = 1, .department = 1, .number = 2, .date = feb15}, {{"P2", "0", false, "5"}});
    answer = -1;
    lines.clear();
    headerLines.clear();
    startGrid(GridKind::Departamento);
    auto *rows = h.find<QComboBox>(QStringLiteral("?RowOrder"));
    auto *columns = h.find<QComboBox>(QStringLiteral("?ColumnOrder"));
    ASSERT_TRUE(rows && columns);
    EXPECT_EQ(rows->currentText(), QStringLiteral("Pelo título, crescente"));
    rows->setCurrentIndex(rows->findText(QStringLiteral("Pelo total, maior primeiro")));
    columns->setCurrentIndex(columns->findText(QStringLiteral("Pelo título, decrescente")));
    auto *previewBox = h.find<QCheckBox>(QStringLiteral("?Preview"));
    ASSERT_TRUE(previewBox);
    previewBox->setChecked(false);
    ASSERT_TRUE(h.click(QStringLiteral("?OkButton")));
    ASSERT_TRUE(h.waitFor([&] { return answer != -1; })) << gridPrinted();
    EXPECT_EQ(gridBody().mid(1),
              (QStringList{QStringLiteral("Manutenção FEV/2024 JAN/2024 Total"),
                           QStringLiteral("PORCA 5,00 5,00"), QStringLiteral("PARAFUSO 2,00 2,00"),
                           QStringLiteral("Total 5,00 2,00 7,00")}));
    EXPECT_EQ(gridlib::GridSettings::load(gridFolder.path()).sortModes, QStringLiteral("TDADN"));

    answer = -1;
    startGrid(GridKind::Departamento);
    rows = h.find<QComboBox>(QStringLiteral("?RowOrder"));
    columns = h.find<QComboBox>(QStringLiteral("?ColumnOrder"));
    ASSERT_TRUE(rows && columns);
    EXPECT_EQ(rows->currentText(), QStringLiteral("Pelo total, maior primeiro"));
    EXPECT_EQ(columns->currentText(), QStringLiteral("Pelo título, decrescente"));
    ASSERT_TRUE(h.click(QStringLiteral("?CancelButton")));
    ASSERT_TRUE(h.waitFor([&] { return answer != -1; }));
}

// An empty cell and a cell or total counted fewer times than the minimum show the
// texts typed for them.
TEST_F(GridCaptionsTest, EmptyAndBelowMinimumCellsShowTheirTexts)
{
    addExit({.room = 1, .department = 1, .number = 2, .date = jan10}, {{"P1", "0", false, "3"}});
    addExit({.room = 1, .department = 1, .number = 3, .date = feb15}, {{"P2", "0", false, "4"}});
    runWithDialog({{"?MinCount", "2"},
                   {"?BelowMinText", "(total baixo)"},
                   {"?EmptyCell", "-"},
                   {"?BelowMinCell", "poucos"}});
    EXPECT_EQ(keptCaption("EmptyCell"), QStringLiteral("-"));
    EXPECT_EQ(keptCaption("BelowMinCell"), QStringLiteral("poucos"));
    // PARAFUSO twice in January, PORCA once in February.
    const QStringList expected = {
        QStringLiteral("Ranking de Saídas por Departamento - DE 01/01/2024 A 31/03/2024"),
        QStringLiteral("Manutenção JAN/2024 FEV/2024 Total"),
        QStringLiteral("PARAFUSO 5,00 - 5,00"), QStringLiteral("PORCA - poucos (total baixo)"),
        QStringLiteral("Total 5,00 (total baixo) 9,00")};
    EXPECT_EQ(gridBody(), expected);
}

// A cleared title prints no title line: the grid starts at the top.
TEST_F(GridCaptionsTest, AClearedTitlePrintsNoTitleLine)
{
    runWithDialog({});
    const double titleTop = gridTextTop(QStringLiteral("Ranking de Saídas por Departamento"));
    const double titledCornerTop = gridTextTop(QStringLiteral("Manutenção"));
    ASSERT_GE(titleTop, 0) << gridPrinted();
    runWithDialog({{"?Title", ""}});
    EXPECT_EQ(keptCaption("Title"), QString());
    EXPECT_EQ(gridBody().value(0), QStringLiteral("Manutenção JAN/2024 Total")) << gridPrinted();
    EXPECT_LE(gridTextTop(QStringLiteral("Manutenção")), titleTop);
    EXPECT_LT(gridTextTop(QStringLiteral("Manutenção")), titledCornerTop);
    runWithDialog({});
    EXPECT_EQ(gridBody().value(0), QStringLiteral("Manutenção JAN/2024 Total")) << gridPrinted();
}

TEST_F(GridReportTest, SettingsNotConfirmedPrintNothing)
{
    addExit({.room = 1, .department = 1, .number = 1, .date = jan10}, {{"P1", "0", false, "2"}});
    confirm = false;
    runGrid(GridKind::Produto);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(pagesPrinted, 0);
    EXPECT_EQ(h.messageBox(100), nullptr);
}

TEST_F(GridReportTest, ACancelledFilterAsksNoSettings)
{
    answer = -1;
    h.start([this]() -> QCoro::Task<> {
        co_await grids::RankingComprasCT();
        answer = rt::Context::current().resposta;
    });
    auto *cancel = h.find<QPushButton>(QStringLiteral("?CancelButton"));
    ASSERT_TRUE(cancel);
    cancel->click();
    ASSERT_TRUE(h.waitFor([&] { return answer != -1; }));
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(pagesPrinted, 0);
}

TEST_F(GridReportTest, NoRowLoadedSaysSoAndPrintsNothing)
{
    // Every item cancelled: the builder completes with an empty work file.
    addExit({.room = 1, .department = 1, .number = 1, .date = jan10}, {{"P1", "0", true, "2"}});
    runGrid(GridKind::Produto);
    win::MessageBox *box = h.messageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->message().text,
              QStringLiteral("Nenhum registro localizado. Relatório não será impresso."));
    EXPECT_EQ(box->message().caption, QStringLiteral("*Aviso do ReportDAT! Express*"));
    ASSERT_TRUE(h.answer(win::Button::Cancel));
    ASSERT_TRUE(h.waitFor([&] { return answer != -1; }));
    EXPECT_EQ(pagesPrinted, 0);
}

struct GridEscCase
{
    int answer;  // User_Interrupt's
    bool prints; // the records loaded so far
    bool whole;  // all of them
};

TEST_F(GridReportTest, EscWhileLoadingAbandonsOrPrintsWhatWasRead)
{
    addLongExit({.room = 1, .department = 1, .number = 1, .date = jan10}, "P1", 2500, "1");
    const GridEscCase cases[] = {{99, false, false}, {2, true, false}, {1, true, true}};
    for (const GridEscCase &c : cases) {
        SCOPED_TRACE(c.answer);
        lines.clear();
        headerLines.clear();
        pagesPrinted = 0;
        interrupts = 0;
        escAnswer = c.answer;
        // Slow ticks: Esc comes before the first thousand records are read, even on a
        // loaded machine.
        shell::run::processTickInterval = 1000;
        startGrid(GridKind::Produto);
        QWidget *progress = nullptr;
        ASSERT_TRUE(h.waitFor(
            [&] {
                progress = h.find(QStringLiteral("RankingSaidasProdutoCT"), 0);
                return progress && progress->windowTitle() == QStringLiteral("Lendo Arquivo");
            },
            4 * WindowHarness::timeout));     // the builder writes 2500 records first
        QTest::keyClick(progress, Qt::Key_A); // beeps, changes nothing
        QTest::keyClick(progress, Qt::Key_Escape);
        ASSERT_TRUE(h.waitFor([&] { return answer != -1; }, 4 * WindowHarness::timeout));
        shell::run::processTickInterval = 1;
        EXPECT_EQ(interrupts, 1);
        EXPECT_EQ(pagesPrinted > 0, c.prints);
        if (c.prints) {
            // Answer 2 ends the loading where Esc stopped it; 1 reads on to the end.
            const QStringList printedLines =
                gridLines().filter(QRegularExpression(QStringLiteral("^PARAFUSO")));
            ASSERT_EQ(printedLines.size(), 1) << gridPrinted();
            QString total = printedLines[0].split(u' ').last();
            if (c.whole) {
                EXPECT_EQ(total, QStringLiteral("2.500,00"));
            }
            total.remove(u'.').replace(u',', u'.');
            if (!c.whole) {
                EXPECT_LT(total.toDouble(), 2500) << qPrintable(printedLines[0]);
            }
            EXPECT_GT(total.toDouble(), 0) << qPrintable(printedLines[0]);
        }
    }
}

} // namespace

namespace {

// The settings' copies are this run's job alone: the next run prints with its own.
TEST_F(GridReportTest, CopiesBelongToTheRunThatChoseThem)
{
    addExit({.room = 1, .department = 1, .number = 1, .date = jan10}, {{"P1", "0", false, "2"}});
    copies = 2;
    runGrid(GridKind::Produto);
    const qsizetype twice = gridLines().count(QStringLiteral("Total 2,00 2,00"));
    lines.clear();
    headerLines.clear();
    copies = 1;
    runGrid(GridKind::Produto);
    EXPECT_EQ(twice, 2);
    EXPECT_EQ(gridLines().count(QStringLiteral("Total 2,00 2,00")), 1);
}

} // namespace

namespace {

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb grids_tests --gtest_filter=*Screenshot*
TEST_F(GridReportTest, Screenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    addProduct(1, QStringLiteral("P3"), QStringLiteral("ARRUELA LISA 1/4"));
    const int32_t mar5 = rt::makeDate(3, 5, 2024);
    addExit({.room = 1, .department = 1, .number = 1, .date = jan10},
            {{"P1", "0", false, "12"}, {"P2", "0", false, "40"}, {"P3", "0", false, "150"}});
    addExit({.room = 1, .department = 1, .number = 2, .date = feb15},
            {{"P1", "0", false, "3.5"}, {"P3", "0", false, "80"}});
    addExit({.room = 1, .department = 1, .number = 3, .date = mar5},
            {{"P1", "0", false, "7"}, {"P2", "0", false, "25"}, {"P3", "0", false, "95.25"}});
    // The library's own settings dialog, as the user sees it; its OK shows the preview.
    gridlib::setSettingsDialog({});
    startGrid(GridKind::Departamento);
    QWidget *settings = h.find(QStringLiteral("Ask_RptSettings"));
    ASSERT_TRUE(settings);
    h.settle(300);
    EXPECT_TRUE(
        settings->grab().save(QDir(dir).filePath(QStringLiteral("RankingGradeConfiguracao.png"))));
    ASSERT_TRUE(h.click(QStringLiteral("?OkButton")));
    QWidget *window = nullptr;
    ASSERT_TRUE(h.waitFor([&] { return (window = h.find(QStringLiteral("ITPreviewer1"), 0)); }));
    window->resize(1100, 800);
    h.settle(500);
    EXPECT_TRUE(window->grab().save(QDir(dir).filePath(QStringLiteral("RankingGrade.png"))));
    // The whole page.
    auto *preview = qobject_cast<ui::PreviewWindow *>(window);
    ASSERT_TRUE(preview);
    preview->setZoom(60);
    h.settle(300);
    EXPECT_TRUE(window->grab().save(QDir(dir).filePath(QStringLiteral("RankingGradePagina.png"))));
    window->close();
    ASSERT_TRUE(h.waitFor([&] { return answer != -1; }));
}

} // namespace
