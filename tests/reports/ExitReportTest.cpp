/*
 * Stock exits with their items are stored through the fixture, and the exit report is run grouped
 * by date, by consumer or by department. The expected text is compared whole, so it fixes the
 * order of groups, the fields of each line and the totals together. Other cases cover reversed
 * selection ranges and the striped backgrounds of item lines. Ranges are process-wide values in
 * SelectionRanges, so a test that changes them must do so before `run`, which reads them and
 * refills the fixture's results.
 */
#include "ReportsFixture.h"

#include "data/files/PRODUTO.h"
#include "shell/ProgramGlobals.h"

#include <gtest/gtest.h>

using reports::ExitGrouping;

namespace {

class ExitReportTest : public ReportsFixture
{
protected:
    // P1 exists in both rooms under different names, so a lookup by code alone would print the
    // wrong one. In room 1 it also has its own packaging, CX of 100, while products added without
    // packaging print as UN 1.
    void SetUp() override
    {
        ReportsFixture::SetUp();
        addRoom(1, QStringLiteral("Central"));
        addRoom(2, QStringLiteral("Oficina"));
        addProduct(1, QStringLiteral("P1"), QStringLiteral("Parafuso"), QStringLiteral("CX"), 100);
        addProduct(1, QStringLiteral("P2"), QStringLiteral("Porca"));
        addProduct(2, QStringLiteral("P1"), QStringLiteral("Parafuso da oficina"));
    }
};

// Two sources of totals are told apart here. "Total do Pedido" is the figure stored with the exit,
// 35,00 for order 10, while the day adds up the item lines that were printed: 10 + 5 + 7.5 =
// 22,50. The item of 20 flagged `true` is neither printed nor counted.
TEST_F(ExitReportTest, ByDateShowsEachExitOnceWithItsPrintedItemsAndTotals)
{
    addExit({.number = 10, .date = day1, .total = "35"},
            {{"P1", "10"}, {"P2", "20", true}, {"P2", "5"}});
    addExit({.number = 11, .date = day1, .total = "7.5"}, {{"P2", "7.5"}});
    // Neither of these two exits may leave a trace: order 12 is cancelled, and order 13 has a
    // flagged item and nothing else, so even its "Pedido" heading is absent.
    addExit({.number = 12, .date = day1, .total = "3", .cancelled = true}, {{"P1", "3"}});
    addExit({.number = 13, .date = day1, .total = "4"}, {{"P1", "4", true}});
    run(ExitGrouping::ByDate);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(printed(), "Trevolandime: 001 Central\n"
                         "Data: 10/03/2026\n"
                         "Pedido: 10 Total do Pedido: 35,00\n"
                         "P1 Parafuso CX 100 1.00 10,00 10,00\n"
                         "P2 Porca UN 1 1.00 5,00 5,00\n"
                         "Pedido: 11 Total do Pedido: 7,50\n"
                         "P2 Porca UN 1 1.00 7,50 7,50\n"
                         "Total Data: 22,50\n"
                         "Total Trevolandime: 22,50");
    // The page header is collected apart from the body lines and shows the selected dates, here
    // day1 to 30 days later.
    EXPECT_TRUE(
        headerLines.contains(QStringLiteral("Saídas por Data: 10/03/2026 Até: 09/04/2026")));
    EXPECT_TRUE(
        headerLines.contains(QStringLiteral("Código Nome Embal Qtde Embal Qtde Preço Resultado")));
}

// The items' key ignores the series' case: such items are the exit's, printed and counted.
TEST_F(ExitReportTest, ItemsWhoseSeriesDiffersOnlyInCaseArePrintedUnderTheirExit)
{
    // The stored total and the sum of the items are both 15, so the day total falls short as soon
    // as one item is not matched to its exit.
    addExit({.number = 10, .date = day1, .total = "15", .series = "a", .itemSeries = "A"},
            {{"P1", "10"}, {"P2", "5"}});
    run(ExitGrouping::ByDate);
    EXPECT_EQ(printed(), "Trevolandime: 001 Central\n"
                         "Data: 10/03/2026\n"
                         "Pedido: 10 Total do Pedido: 15,00\n"
                         "P1 Parafuso CX 100 1.00 10,00 10,00\n"
                         "P2 Porca UN 1 1.00 5,00 5,00\n"
                         "Total Data: 15,00\n"
                         "Total Trevolandime: 15,00");
}

// After the code, an item gives its value, the flag, the quantity and the unit price; {"P2", "2",
// false, "2", "1"} prints as 2.00 1,00 2,00. With the last two left out, the quantity prints as
// 1.00 and the price equals the value.
TEST_F(ExitReportTest, ByDateBreaksOnDayAndStockRoomAndStartsAtOrderZero)
{
    // Order number 0 on the first day of the first stock room is printed.
    addExit({.number = 0, .date = day1, .total = "2"}, {{"P2", "2", false, "2", "1"}});
    // An exit without items opens its day and closes it with nothing.
    addExit({.number = 20, .date = day1 + 1, .total = "0"}, {});
    // A product no longer in the catalogue keeps its code, quantity and values.
    addExit({.number = 21, .date = day1 + 1, .total = "9"}, {{"GONE", "9", false, "3", "3"}});
    // Exits that name no room land in room 1. This one has the same date as order 0, yet the new
    // room opens its own date heading and starts its totals again at zero: room 1 closes with 2 +
    // 9 = 11,00, room 2 with 1,25.
    addExit({.room = 2, .number = 5, .date = day1, .total = "1.25"}, {{"P1", "1.25"}});
    run(ExitGrouping::ByDate);
    EXPECT_EQ(printed(), "Trevolandime: 001 Central\n"
                         "Data: 10/03/2026\n"
                         "Pedido: 0 Total do Pedido: 2,00\n"
                         "P2 Porca UN 1 2.00 1,00 2,00\n"
                         "Total Data: 2,00\n"
                         "Data: 11/03/2026\n"
                         "Pedido: 21 Total do Pedido: 9,00\n"
                         "GONE 0 3.00 3,00 9,00\n"
                         "Total Data: 9,00\n"
                         "Total Trevolandime: 11,00\n"
                         "Trevolandime: 002 Oficina\n"
                         "Data: 10/03/2026\n"
                         "Pedido: 5 Total do Pedido: 1,25\n"
                         "P1 Parafuso da oficina UN 1 1.00 1,25 1,25\n"
                         "Total Data: 1,25\n"
                         "Total Trevolandime: 1,25");
}

// The exit carries a stored total of 5, but with no item lines to add up, both the day and the
// room close at 0,00 and no "Pedido" line appears.
TEST_F(ExitReportTest, AnExitWithoutItemsClosesItsDayAtZero)
{
    addExit({.number = 20, .date = day1, .total = "5"}, {});
    run(ExitGrouping::ByDate);
    EXPECT_EQ(printed(), "Trevolandime: 001 Central\n"
                         "Data: 10/03/2026\n"
                         "Total Data: 0,00\n"
                         "Total Trevolandime: 0,00");
}

// A range whose low end lies above its high end must end the run with answer 2, a message in
// `note` and no printed text, instead of the answer 1 of a normal run.
TEST_F(ExitReportTest, ReversedRangesPrintNothing)
{
    addExit({.number = 1, .date = day1, .total = "1"}, {{"P1", "1"}});
    struct ReversedRange
    {
        // Pointers, so that the loop swaps the global limits themselves and not copies of them.
        int32_t *low, *high;
    };
    // One range is reversed per pass and put back at the end, so the date pass runs with the order
    // numbers in their normal order. The swap reverses something as long as the two limits differ
    // beforehand.
    for (const ReversedRange range :
         {ReversedRange{&shell::SelectionRanges::Numero1, &shell::SelectionRanges::Numero2},
          ReversedRange{&shell::SelectionRanges::Data1, &shell::SelectionRanges::Data2}}) {
        const int32_t low = *range.low, high = *range.high;
        *range.low = high;
        *range.high = low;
        // Emptied in each pass, otherwise the message of the first would satisfy the check in the
        // second.
        note.clear();
        run(ExitGrouping::ByDate);
        EXPECT_EQ(answer, 2);
        EXPECT_FALSE(note.isEmpty());
        EXPECT_EQ(printed(), "");
        *range.low = low;
        *range.high = high;
    }
}

// `lines` and `backgrounds` run in parallel, one fill per printed line. Item lines must carry a
// colour, and headings and totals an invalid QColor, meaning no fill.
TEST_F(ExitReportTest, StripesAlternateOverTheWholeRunWhenTheProfileAsks)
{
    addExit({.number = 1, .date = day1, .total = "3"}, {{"P1", "1"}, {"P2", "2"}});
    addExit({.number = 2, .date = day1 + 1, .total = "3"}, {{"P1", "3"}});
    setStripes(true);
    run(ExitGrouping::ByDate);
    const QColor white(255, 255, 255), silver(192, 192, 192);
    std::vector<QColor> itemFills;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Item lines are recognised by their product code, P1 or P2. "Pedido" headings start with
        // the same letter and have to be excluded. An item whose code starts with another letter
        // would be taken for a heading here.
        if (lines[i].startsWith(u'P') && !lines[i].startsWith(u"Pedido"))
            itemFills.push_back(backgrounds[i]);
        else
            EXPECT_FALSE(backgrounds[i].isValid()) << qPrintable(lines[i]);
    }
    EXPECT_EQ(itemFills, (std::vector<QColor>{white, silver, white}));
}

// The same two items that are striped with the switch on must print without any fill when it is
// off.
TEST_F(ExitReportTest, NoStripesWithoutTheProfileSwitch)
{
    addExit({.number = 1, .date = day1, .total = "3"}, {{"P1", "1"}, {"P2", "2"}});
    setStripes(false);
    run(ExitGrouping::ByDate);
    // Without this check the loop below would pass on an empty report.
    ASSERT_FALSE(lines.isEmpty());
    for (const QColor &fill : backgrounds)
        EXPECT_FALSE(fill.isValid());
}

// A consumer is identified by department and number together: number 4 is Bruno in department 1
// and Carla in department 2, and each gets a group and total of their own. Groups follow the
// consumer number first and the department second, so Ana (3, department 2) comes before Bruno (4,
// department 1). The exits are added in another order to show that the report sorts them.
TEST_F(ExitReportTest, ByConsumerGroupsEachPersonOfEachDepartmentApart)
{
    addConsumer(2, 3, QStringLiteral("Ana"));
    addConsumer(1, 4, QStringLiteral("Bruno"));
    addConsumer(2, 4, QStringLiteral("Carla"));
    // The low 16 bits of department 70000 name another consumer.
    addConsumer(70000 & 0xFFFF, 5, QStringLiteral("Errado"));
    addExit({.department = 2, .number = 30, .date = day1 + 2, .total = "4", .consumer = 4},
            {{"P2", "4"}});
    addExit({.department = 1, .number = 31, .date = day1, .total = "3", .consumer = 4},
            {{"P1", "3"}});
    addExit({.department = 2, .number = 32, .date = day1, .total = "2", .consumer = 3},
            {{"P2", "2"}});
    // 70000 & 0xFFFF is 4464, the department of "Errado". A department number cut to 16 bits would
    // print that name, whereas the expected heading has 000005 and no name. The group's value
    // still counts: 2 + 3 + 4 + 1 = 10,00 for the room.
    addExit({.department = 70000, .number = 33, .date = day1, .total = "1", .consumer = 5},
            {{"P2", "1"}});
    // An exit to a department without a consumer never shows.
    addExit({.department = 2, .number = 34, .date = day1, .total = "8"}, {{"P1", "8"}});
    run(ExitGrouping::ByConsumer);
    EXPECT_EQ(printed(), "Trevolandime: 001 Central\n"
                         "Consumidor: 000003 Ana\n"
                         "Pedido: 32 Total do Pedido: 2,00\n"
                         "10/03/2026 P2 Porca UN 1 10/03/2026 1.00 2,00 2,00\n"
                         "Total Departamento: 2,00\n"
                         "Consumidor: 000004 Bruno\n"
                         "Pedido: 31 Total do Pedido: 3,00\n"
                         "10/03/2026 P1 Parafuso CX 100 10/03/2026 1.00 3,00 3,00\n"
                         "Total Departamento: 3,00\n"
                         "Consumidor: 000004 Carla\n"
                         "Pedido: 30 Total do Pedido: 4,00\n"
                         "12/03/2026 P2 Porca UN 1 12/03/2026 1.00 4,00 4,00\n"
                         "Total Departamento: 4,00\n"
                         "Consumidor: 000005\n"
                         "Pedido: 33 Total do Pedido: 1,00\n"
                         "10/03/2026 P2 Porca UN 1 10/03/2026 1.00 1,00 1,00\n"
                         "Total Departamento: 1,00\n"
                         "Total Trevolandime: 10,00");
    EXPECT_TRUE(headerLines.contains(
        QStringLiteral("Saídas por Consumidores, de: 10/03/2026 Até: 09/04/2026")));
}

// Departments print in number order within a room, and a room change closes the department as
// well: department 1 appears once under each room with separate totals, 1,00 and 5,00.
TEST_F(ExitReportTest, ByDepartmentBreaksOnDepartmentWithinTheStockRoom)
{
    addDepartment(1, QStringLiteral("Manutenção"));
    addDepartment(2, QStringLiteral("Almoxarifado"));
    // These two limits select the departments, here 1 to 3, so the exit of department 4 is left
    // out and room 1 totals 1 + 2 + 3 = 6,00.
    shell::SelectionRanges::Numero3 = 1;
    shell::SelectionRanges::Numero4 = 3;
    // The line shows the exit date first and the issue date under "Data".
    addExit({.department = 1, .number = 1, .date = day1 + 1, .total = "1", .issued = day1},
            {{"P1", "1"}});
    addExit({.department = 2, .number = 2, .date = day1, .total = "2"}, {{"P2", "2"}});
    // Department 3 is in range but has no record, so its heading shows the number without a name
    // and its items are still printed and counted.
    addExit({.department = 3, .number = 3, .date = day1, .total = "3"}, {{"P2", "3"}});
    addExit({.department = 4, .number = 4, .date = day1, .total = "4"}, {{"P2", "4"}});
    addExit({.room = 2, .department = 1, .number = 5, .date = day1, .total = "5"}, {{"P1", "5"}});
    run(ExitGrouping::ByDepartment);
    EXPECT_EQ(printed(), "Trevolandime: 001 Central\n"
                         "Departamento: 000001 Manutenção\n"
                         "Pedido: 1 Total do Pedido: 1,00\n"
                         "11/03/2026 P1 Parafuso CX 100 10/03/2026 1.00 1,00 1,00\n"
                         "Total Departamento: 1,00\n"
                         "Departamento: 000002 Almoxarifado\n"
                         "Pedido: 2 Total do Pedido: 2,00\n"
                         "10/03/2026 P2 Porca UN 1 10/03/2026 1.00 2,00 2,00\n"
                         "Total Departamento: 2,00\n"
                         "Departamento: 000003\n"
                         "Pedido: 3 Total do Pedido: 3,00\n"
                         "10/03/2026 P2 Porca UN 1 10/03/2026 1.00 3,00 3,00\n"
                         "Total Departamento: 3,00\n"
                         "Total Trevolandime: 6,00\n"
                         "Trevolandime: 002 Oficina\n"
                         "Departamento: 000001 Manutenção\n"
                         "Pedido: 5 Total do Pedido: 5,00\n"
                         "10/03/2026 P1 Parafuso da oficina UN 1 10/03/2026 1.00 5,00 5,00\n"
                         "Total Departamento: 5,00\n"
                         "Total Trevolandime: 5,00");
    EXPECT_TRUE(headerLines.contains(
        QStringLiteral("Saídas por Departamento, de: 10/03/2026 Até: 09/04/2026")));
    // This grouping has a "Data" column between packaging and quantity that the header by date
    // lacks.
    EXPECT_TRUE(headerLines.contains(
        QStringLiteral("Código Nome Embal Qtde Embal Data Qtde Preço Resultado")));
}

} // namespace
