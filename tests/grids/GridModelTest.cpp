/*
 * Feeds small hand-made record sets to the cross table and checks its cells, totals, order and the
 * range taken from it, with no data file or window involved. Most tests go through gridOf, which
 * loads the records, scans them into totals and sorts. The exact-sum test loads its own table and
 * skips the sort, since it looks at amounts and not at order.
 */
#include "grids/GridRange.h"

#include "platform/gridlib/CrossTab.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

rt::Decimal gridAmount(const char *text)
{
    // The optional is dereferenced unchecked, so the text must be a valid decimal with a point,
    // such as "5.50".
    return *rt::Decimal::parse(QString::fromLatin1(text));
}

struct GridRecord
{
    const char *row, *column, *value;
};

// Rows are read as UTF-8 because titles such as "Óleo" carry accents; columns are plain year-month
// digits. The second amount is zero in each record, so only total1 is exercised.
gridlib::CrossTab gridOf(std::initializer_list<GridRecord> records)
{
    gridlib::CrossTab tab;
    for (const GridRecord &r : records)
        tab.loadCell(gridAmount(r.value), rt::Decimal(), QString::fromUtf8(r.row),
                     QString::fromLatin1(r.column));
    tab.scanCells();
    tab.sort();
    return tab;
}

TEST(GridModelTest, RecordsOfOneRowAndMonthMakeOneCellWithTheirTotals)
{
    const gridlib::CrossTab tab = gridOf({{"A^X", "202401", "2.00"},
                                          {"A^X", "202401", "3.50"},
                                          {"A^X", "202402", "1.00"},
                                          {"B^X", "202401", "4.00"}});
    // The two A^X records of 202401 fall into one cell, so four records leave three cells.
    ASSERT_EQ(tab.cells().size(), 3u);
    const gridlib::CrossTabCell *cell = tab.cell(QStringLiteral("A^X"), QStringLiteral("202401"));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->total1, gridAmount("5.50"));
    EXPECT_EQ(cell->count, 2);
    // A row and month that never met have no cell at all, not one holding zero.
    EXPECT_EQ(tab.cell(QStringLiteral("B^X"), QStringLiteral("202402")), nullptr);
    ASSERT_EQ(tab.rows().size(), 2u);
    // Row A^X is 5.50 + 1.00; column 202401 below is 5.50 + 4.00.
    EXPECT_EQ(tab.rows()[0].total1, gridAmount("6.50"));
    EXPECT_EQ(tab.rows()[1].total1, gridAmount("4.00"));
    ASSERT_EQ(tab.columns().size(), 2u);
    EXPECT_EQ(tab.columns()[0].total1, gridAmount("9.50"));
    EXPECT_EQ(tab.columns()[1].total1, gridAmount("1.00"));
    EXPECT_EQ(tab.grandTotal(), gridAmount("10.50"));

    const grids::GridRange range = grids::gridRange(tab, true);
    EXPECT_EQ(range.minRow, gridAmount("4.00"));
    EXPECT_EQ(range.maxRow, gridAmount("6.50"));
    EXPECT_EQ(range.minColumn, gridAmount("1.00"));
    EXPECT_EQ(range.maxColumn, gridAmount("9.50"));
    // The corner is what follows the "^" of a row's text.
    EXPECT_EQ(range.corner, QStringLiteral("X"));
}

TEST(GridModelTest, SumsAreExactAndEveryRowTotalIsTheSumOfItsCells)
{
    gridlib::CrossTab tab;
    for (int i = 0; i < 10; ++i)
        tab.loadCell(gridAmount("0.10"), rt::Decimal(), QStringLiteral("R"),
                     QStringLiteral("202401"));
    // i % 3 spreads seven records over three months as 3, 2 and 2, giving 0.21, 0.14 and 0.14;
    // with the 1.00 of 202401 the row comes to 1.49.
    for (int i = 0; i < 7; ++i)
        tab.loadCell(gridAmount("0.07"), rt::Decimal(), QStringLiteral("R"),
                     QString::number(202402 + i % 3));
    tab.scanCells();
    EXPECT_EQ(tab.cell(QStringLiteral("R"), QStringLiteral("202401"))->total1, gridAmount("1.00"));
    rt::Decimal cells;
    for (const gridlib::CrossTabCell &cell : tab.cells())
        cells = cells + cell.total1;
    EXPECT_EQ(tab.rows().at(0).total1, cells);
    EXPECT_EQ(cells, gridAmount("1.49"));
}

TEST(GridModelTest, RowsSortByTextAndColumnsByMonth)
{
    // The system's order of texts, as a Brazilian station has it.
    const QLocale before;
    // The default locale belongs to the whole process, so it is put back at the end. By character
    // code "bucha" and "Óleo" would both land after "Parafuso".
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const gridlib::CrossTab tab = gridOf({{"Parafuso", "202403", "1"},
                                          {"Arruela", "202312", "1"},
                                          {"Óleo", "202401", "1"},
                                          {"bucha", "202403", "1"}});
    QStringList rows, columns;
    for (const auto &row : tab.rows())
        rows << row.title;
    for (const auto &column : tab.columns())
        columns << column.title;
    EXPECT_EQ(rows.join(u','), QStringLiteral("Arruela,bucha,Óleo,Parafuso"));
    EXPECT_EQ(columns.join(u','), QStringLiteral("202312,202401,202403"));
    EXPECT_EQ(tab.cells().front().row, QStringLiteral("Arruela"));
    // The checks above are EXPECTs, which do not leave the test, so this line runs even after one
    // fails.
    QLocale::setDefault(before);
}

struct GridRangeCase
{
    std::initializer_list<GridRecord> records;
    const char *minRow, *maxRow;
    const char *corner;
};

TEST(GridModelTest, TheRangeKeepsItsStartsWhenNoTotalPassesThem)
{
    const GridRangeCase cases[] = {
        {{{"A^Almoxarifado", "202401", "9999999.99"}}, "9999999.99", "9999999.99", "Almoxarifado"},
        {{{"A", "202401", "0"}, {"B", "202401", "-1"}}, "-1.00", "0", "B"},
        // Without "^" the corner is the row's first 40 characters.
        {{{"PRODUTO COM NOME BEM COMPRIDO PARA PASSAR DOS QUARENTA", "202401", "1"}},
         "1.00",
         "1.00",
         "PRODUTO COM NOME BEM COMPRIDO PARA PASSA"},
    };
    for (const GridRangeCase &c : cases) {
        const grids::GridRange range = grids::gridRange(gridOf(c.records), true);
        EXPECT_EQ(range.minRow, gridAmount(c.minRow)) << c.corner;
        EXPECT_EQ(range.maxRow, gridAmount(c.maxRow)) << c.corner;
        EXPECT_EQ(range.corner, QString::fromUtf8(c.corner));
    }
    // With false as second argument the corner stays empty, though the row has a "^".
    EXPECT_TRUE(grids::gridRange(gridOf({{"A^X", "202401", "1"}}), false).corner.isEmpty());
}

} // namespace
