/*
 * Seeds stock documents, runs each grid builder through its filter window and compares the cells
 * of the work file with the expected rows. The selection travels in the shared SelectionRanges
 * globals: a test sets them, the builder takes them when the filter's OK is pressed, and the
 * results come back in a Built. Answer 1 means that the pass ran, even if it wrote no cell; answer
 * 2 means that nothing was selected or the filter was cancelled. build() makes a whole run, while
 * startBuild() stops at the open filter window so that a test can act in between.
 */
#include "GridsFixture.h"

#include "shell/ProgramGlobals.h"
#include "shell/run/ProcessDeclaration.h"

#include "platform/rt/DayDate.h"
#include "platform/win/NamedProcedures.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using grids::GridKind;
using shell::SelectionRanges;

namespace {

// Two stock rooms over three months (January to March 2024), with documents before and
// after the period, cancelled documents and cancelled items.
class GridBuildersTest : public GridsFixture
{
protected:
    void SetUp() override
    {
        GridsFixture::SetUp();
        addGridParties();
        addProduct(1, QStringLiteral("P1"), QStringLiteral("PARAFUSO"));
        addProduct(1, QStringLiteral("P2"), QStringLiteral("PORCA"));
        // P1 exists in both rooms under different names, so a builder that looked up the product
        // by code alone could put PARAFUSO DA OFICINA into a row of room 1.
        addProduct(2, QStringLiteral("P1"), QStringLiteral("PARAFUSO DA OFICINA"));

        addExit({.room = 1, .department = 1, .number = 1, .date = jan10, .consumer = 1},
                {{"P1", "0", false, "2.5"}});
        // The document is live but its P1 item is cancelled, so February gets a row for PORCA
        // only.
        addExit({.room = 1, .department = 1, .number = 2, .date = feb15, .consumer = 2},
                {{"P2", "0", false, "1"}, {"P1", "0", true, "3"}});
        // Quantities on both sides of the rounding point: with two places 0.0050 becomes 0.01 and
        // 0.0049 becomes 0.00, and the item that shows as 0.00 still gets its row.
        addExit({.room = 1, .department = 2, .number = 3, .date = mar7, .consumer = 1},
                {{"P1", "0", false, "0.0050"}, {"P2", "0", false, "0.0049"}});
        // From here on, each exit breaks one condition of a run on room 1 from January to March:
        // another room, a cancelled document, a date after the period and a date before it. A row
        // from one of them shows which condition was lost.
        addExit({.room = 2, .department = 1, .number = 4, .date = feb15, .consumer = 1},
                {{"P1", "0", false, "9"}});
        addExit({.room = 1,
                 .department = 1,
                 .number = 5,
                 .date = mar7,
                 .consumer = 2,
                 .cancelled = true},
                {{"P1", "0", false, "7"}});
        addExit({.room = 1, .department = 1, .number = 6, .date = apr5, .consumer = 2},
                {{"P1", "0", false, "4"}});
        addExit({.room = 1, .department = 1, .number = 7, .date = dec15, .consumer = 2},
                {{"P2", "0", false, "8"}});

        addPurchase({.room = 1, .supplier = 1, .number = 10, .date = mar7}, {{"P1", "2.5"}});
        // The second P2 item is cancelled: PORCA-BETA must show 1.00, neither 7.00 nor a second
        // row with 6.00.
        addPurchase({.room = 1, .supplier = 2, .number = 11, .date = jan10},
                    {{"P2", "1"}, {"P2", "6", true}});
        addPurchase({.room = 2, .supplier = 1, .number = 12, .date = feb15}, {{"P1", "5"}});
        // Outside the default period, but picked up by the test that moves Data1 back to December.
        addPurchase({.room = 1, .supplier = 1, .number = 13, .date = dec15}, {{"P1", "1"}});
        addPurchase({.room = 1, .supplier = 1, .number = 14, .date = feb15, .cancelled = true},
                    {{"P2", "3"}});

        // Numero1 is the stock room, and Data1 and Data2 bound the period. Numero3 and Numero4 are
        // left to the tests, since their meaning changes with the grid.
        SelectionRanges::Numero1 = 1;
        SelectionRanges::Data1 = jan1;
        SelectionRanges::Data2 = mar31;
    }

    // makeDate takes the month first, then the day and the year.
    const int32_t dec15 = rt::makeDate(12, 15, 2023);
    const int32_t jan1 = rt::makeDate(1, 1, 2024);
    const int32_t jan10 = rt::makeDate(1, 10, 2024);
    const int32_t feb15 = rt::makeDate(2, 15, 2024);
    const int32_t mar7 = rt::makeDate(3, 7, 2024);
    const int32_t mar31 = rt::makeDate(3, 31, 2024);
    const int32_t apr5 = rt::makeDate(4, 5, 2024);
};

struct BuilderCase
{
    GridKind kind;
    // For the exit grids numero3 is the department and numero4 the consumer; for purchases they
    // are the first and last supplier. A grid that doesn't use one has 0 here.
    int32_t numero3, numero4;
    // Each text is the column, the row and the quantity, parted by blanks, in the order in which
    // rowsOf() gives the cells.
    QStringList rows;
};

TEST_F(GridBuildersTest, EachBuilderWritesTheItemsOfTheChosenRoomAndPeriodOnly)
{
    // The product and purchase grids join the names with '-', the department and consumer grids
    // with '^'. The consumer case leaves one row: of the four exits to consumer 2 in room 1,
    // document 5 is cancelled and 6 and 7 lie outside the period.
    const BuilderCase cases[] = {
        {GridKind::Produto,
         0,
         0,
         {QStringLiteral("202401 PARAFUSO-Manutenção 2.50"),
          QStringLiteral("202402 PORCA-Manutenção 1.00"),
          QStringLiteral("202403 PARAFUSO-Almoxarifado 0.01"),
          QStringLiteral("202403 PORCA-Almoxarifado 0.00")}},
        {GridKind::Departamento,
         1,
         0,
         {QStringLiteral("202401 PARAFUSO^Manutenção 2.50"),
          QStringLiteral("202402 PORCA^Manutenção 1.00")}},
        {GridKind::Consumidor, 1, 2, {QStringLiteral("202402 PORCA^Bruno 1.00")}},
        {GridKind::Compras, 0, 1, {QStringLiteral("202403 PARAFUSO-ALFA 2.50")}},
        {GridKind::Compras,
         0,
         2,
         {QStringLiteral("202401 PORCA-BETA 1.00"), QStringLiteral("202403 PARAFUSO-ALFA 2.50")}},
    };
    for (const BuilderCase &c : cases) {
        SelectionRanges::Numero3 = c.numero3;
        SelectionRanges::Numero4 = c.numero4;
        const Built built = build(c.kind);
        EXPECT_EQ(built.answer, 1) << int(c.kind);
        EXPECT_EQ(rowsOf(built), c.rows) << int(c.kind);
    }
}

// The items' key ignores the series' case: items whose series differs only in case count.
TEST_F(GridBuildersTest, ItemsWhoseSeriesDiffersOnlyInCaseAreTheDocumentsItems)
{
    addExit({.room = 1,
             .department = 2,
             .number = 20,
             .date = jan10,
             .consumer = 5,
             .series = "a",
             .itemSeries = "A"},
            {{"P2", "0", false, "4"}});
    addPurchase(
        {.room = 1, .supplier = 2, .number = 21, .date = jan10, .series = "b", .itemSeries = "B"},
        {{"P1", "3"}});
    // Department 2 already has document 3 in March, so the new January item must come on top of
    // those two rows.
    SelectionRanges::Numero3 = 2;
    EXPECT_EQ(rowsOf(build(GridKind::Departamento)),
              QStringList({QStringLiteral("202401 PORCA^Almoxarifado 4.00"),
                           QStringLiteral("202403 PARAFUSO^Almoxarifado 0.01"),
                           QStringLiteral("202403 PORCA^Almoxarifado 0.00")}));
    // The purchase grid reads Numero3 as the first supplier. Left at 2, it would drop supplier 1
    // and with it the PARAFUSO-ALFA row.
    SelectionRanges::Numero3 = 0;
    SelectionRanges::Numero4 = 2;
    // PORCA comes before PARAFUSO within 202401: the rows of a column are not in order of name.
    EXPECT_EQ(rowsOf(build(GridKind::Compras)),
              QStringList({QStringLiteral("202401 PORCA-BETA 1.00"),
                           QStringLiteral("202401 PARAFUSO-BETA 3.00"),
                           QStringLiteral("202403 PARAFUSO-ALFA 2.50")}));
}

TEST_F(GridBuildersTest, TheColumnIsPaddedAndTheQuantityKeepsTwoPlaces)
{
    SelectionRanges::Numero4 = 1;
    const Built built = build(GridKind::Compras);
    ASSERT_EQ(built.cells.size(), 1u);
    // Six digits and 34 blanks make 40 characters, compared here without trimming so that a change
    // of the field's width shows.
    EXPECT_EQ(built.cells[0].column, QStringLiteral("202403") + QString(34, u' '));
    EXPECT_EQ(built.cells[0].quantity, QStringLiteral("2.50"));

    // December's column, when the period reaches back to it.
    SelectionRanges::Data1 = dec15;
    // Supplier 1 now has document 13 of December as well as document 10 of March, and the earlier
    // month comes first.
    const Built wider = build(GridKind::Compras);
    ASSERT_EQ(wider.cells.size(), 2u);
    EXPECT_EQ(wider.cells[0].column.trimmed(), QStringLiteral("202312"));
}

TEST_F(GridBuildersTest, NothingSelectedAnswersTwoWithAnEmptyWorkFile)
{
    addRoom(3, QStringLiteral("Vazio")); // without documents
    SelectionRanges::Numero1 = 3;
    Built built = build(GridKind::Produto);
    // Without a single document in the room the answer is 2. The next test has the other empty
    // result, where a document is found and the answer stays 1.
    EXPECT_EQ(built.answer, 2);
    EXPECT_TRUE(built.cells.empty());

    // A first supplier above the last selects nothing either.
    SelectionRanges::Numero1 = 1;
    SelectionRanges::Numero3 = 2;
    SelectionRanges::Numero4 = 1;
    built = build(GridKind::Compras);
    EXPECT_EQ(built.answer, 2);
    EXPECT_TRUE(built.cells.empty());
}

TEST_F(GridBuildersTest, APeriodOfCancelledItemsOnlyCompletesEmpty)
{
    addExit({.room = 1, .department = 1, .number = 20, .date = rt::makeDate(6, 1, 2024)},
            {{"P1", "0", true, "1"}, {"P2", "0", true, "2"}});
    // No document of SetUp falls in June, so the new one is alone. With both limits on the same
    // day, it also shows that the period includes its first and last day.
    SelectionRanges::Data1 = SelectionRanges::Data2 = rt::makeDate(6, 1, 2024);
    const Built built = build(GridKind::Produto);
    // The document itself meets the selection, which is enough for 1, although both of its items
    // are skipped.
    EXPECT_EQ(built.answer, 1);
    EXPECT_TRUE(built.cells.empty());
}

TEST_F(GridBuildersTest, ARowWhoseProductOrPartyIsGoneKeepsTheSeparator)
{
    // Neither product X9 nor department 9 is on file. The first row loses both names and is a bare
    // "-"; the second keeps its product and ends in the separator.
    addExit({.room = 1, .department = 9, .number = 21, .date = rt::makeDate(6, 1, 2024)},
            {{"X9", "0", false, "1"}, {"P1", "0", false, "2"}});
    SelectionRanges::Data1 = SelectionRanges::Data2 = rt::makeDate(6, 1, 2024);
    const Built built = build(GridKind::Produto);
    EXPECT_EQ(rowsOf(built), QStringList({QStringLiteral("202406 - 1.00"),
                                          QStringLiteral("202406 PARAFUSO- 2.00")}));
}

TEST_F(GridBuildersTest, ACancelledFilterWindowOpensNothingAndAnswersTwo)
{
    Built built;
    startBuild(GridKind::Produto, built);
    auto *cancel = h.find<QPushButton>(QStringLiteral("?CancelButton"));
    ASSERT_TRUE(cancel);
    cancel->click();
    // The run writes its outcome into the local built, so the test must wait for its end before
    // reading it or returning.
    ASSERT_TRUE(h.waitFor([&] { return built.done; }));
    EXPECT_EQ(built.answer, 2);
    EXPECT_TRUE(built.cells.empty());
    EXPECT_EQ(h.find(QStringLiteral("GeraGradeSaidasProduto"), 100), nullptr);
}

TEST_F(GridBuildersTest, TwoRunsOpenAtOnceFillWorkFilesOfTheirOwn)
{
    // Last supplier for the purchase run; the product run has no use for it and still gets its
    // four rows.
    SelectionRanges::Numero4 = 1;
    Built products, purchases;
    startBuild(GridKind::Produto, products);
    ASSERT_TRUE(h.find(QStringLiteral("RankingSaidasProduto")));
    startBuild(GridKind::Compras, purchases);
    ASSERT_TRUE(h.find(QStringLiteral("RankingCompras")));
    // The window opened last is confirmed first, so the purchase pass runs while the product run
    // still waits at its filter. With a shared work file, one run would overwrite or mix in the
    // other's cells.
    confirmBuild(purchases);
    confirmBuild(products);

    EXPECT_NE(products.workFile, purchases.workFile);
    EXPECT_EQ(rowsOf(purchases), QStringList({QStringLiteral("202403 PARAFUSO-ALFA 2.50")}));
    EXPECT_EQ(rowsOf(products).size(), 4);
    EXPECT_TRUE(rowsOf(products).first().contains(QStringLiteral("PARAFUSO-Manutenção")));
}

// The pass reads the selection as the filter window's OK left it, whatever another
// window does to the shared ranges meanwhile.
TEST_F(GridBuildersTest, ThePassKeepsTheSelectionTakenAtOk)
{
    // Slow ticks keep the pass going long enough for the room to be changed under it.
    shell::run::processTickInterval = 200;
    for (uint32_t n = 30; n < 90; ++n)
        addExit({.room = 1, .department = 1, .number = n, .date = feb15, .consumer = 1},
                {{"P2", "0", false, "1"}});
    Built built;
    startBuild(GridKind::Produto, built);
    auto *ok = h.find<QPushButton>(QStringLiteral("?OkButton"));
    ASSERT_TRUE(ok);
    ok->click();
    ASSERT_TRUE(h.find(QStringLiteral("GeraGradeSaidasProduto")));
    SelectionRanges::Numero1 = 2; // another window's choice, mid-pass
    // The selection has been changed by now, so the rest of the pass may run at full speed.
    shell::run::processTickInterval = 1;
    ASSERT_TRUE(h.waitFor([&] { return built.done; }));
    EXPECT_EQ(built.answer, 1);
    // The 60 exits added here and the 4 rows from SetUp. A pass that read Numero1 again after the
    // change would lose part of them.
    EXPECT_EQ(built.cells.size(), 64u); // all of stock room 1
}

// Under a screenshot folder: the purchase grid's filter window and the builder's
// progress window.
TEST_F(GridBuildersTest, Screenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    // A hundred documents give the pass enough work for its progress window to be caught half way.
    for (uint32_t n = 30; n < 130; ++n)
        addPurchase({.room = 1, .supplier = 1, .number = n, .date = feb15}, {{"P1", "1"}});
    SelectionRanges::Numero3 = 1;
    SelectionRanges::Numero4 = 2;
    Built built;
    startBuild(GridKind::Compras, built);
    QWidget *filter = h.find(QStringLiteral("RankingCompras"));
    ASSERT_TRUE(filter);
    // The globals already hold these numbers. They are typed again because leaving an entry is
    // what brings up the name beside it.
    for (const char *entry : {"?Numero1", "?Numero3", "?Numero4"}) {
        auto *line = h.find<QLineEdit>(QString::fromLatin1(entry));
        line->activateWindow();
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, QString::fromLatin1(entry).endsWith(u'4') ? QStringLiteral("2")
                                                                         : QStringLiteral("1"));
        QTest::keyClick(line, Qt::Key_Return); // the names show
        h.settle(50);
    }
    h.settle(300);
    EXPECT_TRUE(filter->grab().save(QDir(dir).filePath(QStringLiteral("GridFilter.png"))));
    shell::run::processTickInterval = 1000;
    h.find<QPushButton>(QStringLiteral("?OkButton"))->click();
    QWidget *progress = h.find(QStringLiteral("GeraGradeCompras"));
    ASSERT_TRUE(progress);
    // Longer than one tick of 1000, so the picture is taken after the pass has had time to
    // advance.
    h.settle(1500);
    EXPECT_TRUE(progress->grab().save(QDir(dir).filePath(QStringLiteral("GridProgress.png"))));
    shell::run::processTickInterval = 1;
    ASSERT_TRUE(h.waitFor([&] { return built.done; }));
}

} // namespace
