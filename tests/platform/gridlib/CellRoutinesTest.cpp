#include "platform/gridlib/CellRoutines.h"

#include <gtest/gtest.h>

using namespace gridlib;

namespace {

// Each character 50 wide, 100 high.
QSize cellRoutinesMeasure(const QString &text, const report::FontSpec &)
{
    return QSize(int(text.size()) * 50, 100);
}

// A page's cells take the controls from the first again: no control is made twice.
TEST(CellRoutines, ControlsAreMadeOnceAndReused)
{
    GridSettings settings;
    GridFields fields;
    fields.start = fields.next = 17;
    for (int page = 0; page < 3; ++page) {
        fields.next = fields.start;
        for (int cell = 0; cell < 5; ++cell)
            Set_FldSize(fields, settings, 10, rt::Decimal(cell));
        EXPECT_EQ(fields.index, 21);
    }
    EXPECT_EQ(fields.controls.size(), 22u);
    EXPECT_EQ(fields.end, 21);
}

// Numbers by the slot's picture (two places when it has none), texts as they are.
TEST(CellRoutines, ValuesFormattedByTheirSlot)
{
    GridSettings settings;
    settings.formats[1].picture = QStringLiteral("@N10");
    GridFields fields;
    const std::vector<std::tuple<int, CellValue, QString, bool>> cases = {
        {10, rt::Decimal::parse(std::string_view("1234.5")).value(), "1.234,50", true},
        {2, rt::Decimal::parse(std::string_view("1234.5")).value(), "1,235", true},
        {1, QStringLiteral("PARAFUSO "), "PARAFUSO ", false},
    };
    for (const auto &[slot, value, text, number] : cases) {
        const CellControl &control = Set_FldSize(fields, settings, slot, value);
        EXPECT_EQ(control.text, text) << slot;
        EXPECT_EQ(control.number, number) << slot;
        EXPECT_TRUE(control.visible);
    }
}

TEST(CellRoutines, MeasuringOnlyRaisesTargets)
{
    CellControl control;
    control.text = QStringLiteral("12345");
    int height = 80, width = 400;
    EXPECT_TRUE(Chk_FldSize(cellRoutinesMeasure, true, &height, &width, 10, control));
    EXPECT_EQ(height, 100);
    EXPECT_EQ(width, 400); // 250 + 10 is narrower
    EXPECT_FALSE(Chk_FldSize(cellRoutinesMeasure, true, &height, &width, 10, control));
    int slotWidth = 0;
    EXPECT_TRUE(Chk_FldSize(cellRoutinesMeasure, true, nullptr, &slotWidth, 10, control));
    EXPECT_EQ(slotWidth, 260);
    int unused = 0;
    EXPECT_FALSE(Chk_FldSize(cellRoutinesMeasure, false, &unused, &unused, 0, control));
    EXPECT_EQ(unused, 0);
}

// The font is fitted from the slot's own size each time, never from the last fit.
TEST(CellRoutines, FontFittedFromTheSlot)
{
    GridSettings settings;
    GridFields fields;
    CellControl &title = Set_FldSize(fields, settings, 9, QStringLiteral("Ranking"));
    Adjust_FontSize(title, 1, 0.5);
    Adjust_FontSize(title, 1, 0.5);
    EXPECT_DOUBLE_EQ(title.font.pointSize, 5.5);
    EXPECT_TRUE(title.font.bold);
    Adjust_FontSize(title, 1, 0.1);
    EXPECT_DOUBLE_EQ(title.font.pointSize, 4); // still legible
}

// A mark rings the whole column of the cell that asked for it, and only that cell.
TEST(CellRoutines, PlacingConsumesTheMark)
{
    GridSettings settings;
    GridFields fields;
    std::vector<report::PageItem> items;
    CellMark mark;
    mark.set = true;
    mark.pen = QColor(0, 0x80, 0);
    CellPlacement place;
    place.x = 1300, place.y = 900, place.width = 500, place.height = 150;
    place.wholeX = 1200, place.wholeWidth = 800;
    const CellControl &total = Set_FldSize(fields, settings, 7, rt::Decimal(25));
    InsRptCell(items, total, place, mark);
    EXPECT_FALSE(mark.set);
    place.x += 1000, place.wholeX += 1000;
    InsRptCell(items, total, place, mark);
    CellControl hidden = total;
    hidden.visible = false;
    InsRptCell(items, hidden, place, mark);
    ASSERT_EQ(items.size(), 3u);
    const auto *ring = std::get_if<report::BoxItem>(&items[0]);
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->box, QRectF(1170, 900, 860, 150)); // clear of the digits
    EXPECT_EQ(ring->border, QColor(0, 0x80, 0));
    for (size_t i : {1u, 2u}) {
        const auto *text = std::get_if<report::TextItem>(&items[i]);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text, QStringLiteral("25,00"));
        EXPECT_TRUE(text->alignment & Qt::AlignRight);
    }
}

} // namespace
