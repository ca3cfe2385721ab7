/*
 * Checks the two texts that place a quantity in a grid: the column key made from a date and the
 * row text made from two names. Both tests walk a table of cases and need no window or data file.
 */
#include "grids/GridCells.h"

#include "platform/rt/DayDate.h"

#include <gtest/gtest.h>

namespace {

struct ColumnKeyCase
{
    int month, day, year;
    const char *key;
};

TEST(GridCellsTest, TheColumnIsTheYearAndTwoDigitMonthSoColumnsSortByMonth)
{
    const ColumnKeyCase cases[] = {
        {3, 7, 2024, "202403"},
        {12, 15, 2023, "202312"},
        {1, 1, 2000, "200001"},
        {10, 31, 1999, "199910"},
    };
    for (const ColumnKeyCase &c : cases)
        EXPECT_EQ(grids::gridColumnKey(rt::makeDate(c.month, c.day, c.year)).toStdString(), c.key)
            << c.key;
    // Compared as text across a year's end: 202312 sorts before 202401, while the month alone
    // would put 12 after 01.
    EXPECT_LT(grids::gridColumnKey(rt::makeDate(12, 15, 2023)),
              grids::gridColumnKey(rt::makeDate(1, 2, 2024)));
}

struct RowTextCase
{
    // Names may come padded with blanks to their field's width, as in the first case, where 8
    // letters and 42 blanks make 50.
    QString product;
    QChar separator;
    QString second;
    QString row;
};

TEST(GridCellsTest, TheRowJoinsBothNamesWithoutTheirBlanksWithinFiftyCharacters)
{
    // 45 letters and the separator take 46 of the 50 characters, which leaves four for the second
    // name: "Almo".
    const QString longName(45, u'P');
    const RowTextCase cases[] = {
        {QStringLiteral("PARAFUSO") + QString(42, u' '), u'-',
         QStringLiteral("ALFA") + QString(36, u' '), QStringLiteral("PARAFUSO-ALFA")},
        {QStringLiteral("PORCA"), u'^', QStringLiteral("Manutenção"),
         QStringLiteral("PORCA^Manutenção")},
        // The department keeps only what is left of the fifty characters.
        {longName, u'^', QStringLiteral("Almoxarifado"), longName + QStringLiteral("^Almo")},
        // A product that is gone: the row starts with the separator.
        {QString(50, u' '), u'-', QStringLiteral("ALFA"), QStringLiteral("-ALFA")},
        {QStringLiteral("PORCA"), u'^', QString(), QStringLiteral("PORCA^")},
        // Leading blanks are the name's own.
        {QStringLiteral("  ARRUELA"), u'-', QStringLiteral("B"), QStringLiteral("  ARRUELA-B")},
    };
    for (const RowTextCase &c : cases)
        EXPECT_EQ(grids::gridRowText(c.product, c.separator, c.second), c.row) << qPrintable(c.row);
}

} // namespace
