/*
 * Checks how labels are placed on a sheet and kept inside their own edges. A LabelDefinition gives
 * the measures in inches or millimetres, LabelSheet turns them into a page area, a grid and label
 * origins, and LabelReport prints bands into that grid through a PageRecorder. Labels fill a row
 * from left to right, then the rows downwards, then a new page. The later tests read the recorded
 * items to see how texts and bars are fitted when a label is too narrow for them.
 */
#include "platform/report/LabelSheet.h"
#include "platform/report/BarCode.h"
#include "platform/report/LabelReport.h"
#include "platform/report/TextMeasure.h"
#include "platform/report/TextPage.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace report;

TEST(LabelSheet, LettersSheetOfThirtyLabels)
{
    // The measures after the paper are the page's width and height, the top and left margins, the
    // label's width and height, and the shift across and down.
    LabelDefinition d{paper::Letter, 8.5, 11, 0.5, 0.1, 2.625, 1, 0, 0};
    LabelSheet sheet(d, Unit::Thousandths);
    // The area is what the top and left margins leave: 8500 - 100 = 8400 by 11000 - 500 = 10500.
    // Only whole labels count, so 8400 / 2625 = 3.2 gives 3 across and 10500 / 1000 = 10.5 gives
    // 10 down.
    EXPECT_EQ(sheet.pageArea(), QRectF(100, 500, 8400, 10500));
    EXPECT_EQ(sheet.across(), 3);
    EXPECT_EQ(sheet.down(), 10);
    EXPECT_EQ(sheet.perPage(), 30);
    EXPECT_EQ(sheet.labelOrigin(0), QPointF(100, 500));
    EXPECT_EQ(sheet.labelOrigin(2), QPointF(100 + 2 * 2625, 500));
    // Labels are numbered from 0 along the row, so with three across number 3 opens the second
    // row.
    EXPECT_EQ(sheet.labelOrigin(3), QPointF(100, 1500));
    // A named paper keeps its own size; the measures set only the page area.
    EXPECT_EQ(sheet.pageSetup().paperCode, paper::Letter);
    EXPECT_EQ(sheet.pageSetup().userWidthTenthsMm, 0);
}

// An inch is 254 tenths of a millimetre, so 4 in becomes 1016 and 8.5 in becomes 2159; millimetres
// are only multiplied by 10, so 100 becomes 1000.
TEST(LabelSheet, UserPaperInTenthsOfAMillimetre)
{
    struct Case
    {
        LabelDefinition definition;
        Unit unit;
        int width, height;
    } cases[] = {
        {{paper::User, 4, 6, 0, 0, 4, 6, 0, 0}, Unit::Thousandths, 1016, 1524},
        {{paper::User, 8.5, 11, 0, 0, 1, 1, 0, 0}, Unit::Thousandths, 2159, 2794},
        {{paper::User, 100, 150, 0, 0, 50, 25, 0, 0}, Unit::Millimetres, 1000, 1500},
    };
    for (const auto &c : cases) {
        LabelSheet sheet(c.definition, c.unit);
        EXPECT_EQ(sheet.pageSetup().paperCode, paper::User);
        EXPECT_EQ(sheet.pageSetup().userWidthTenthsMm, c.width);
        EXPECT_EQ(sheet.pageSetup().userHeightTenthsMm, c.height);
    }
    LabelSheet mm({paper::User, 100, 150, 0, 0, 50, 25, 0, 0}, Unit::Millimetres);
    EXPECT_EQ(mm.perPage(), 2 * 6);
    EXPECT_NEAR(mm.pageSetup().sizeInUnits().width(), 100, 1e-9);
}

TEST(LabelReport, AcrossThenDownWithTheShiftAndNewPages)
{
    // The shift moves the print 50 to the right and 20 up from the label's place.
    LabelDefinition d{paper::Letter, 8.5, 11, 0.5, 0.1, 2.625, 1, 0.05, -0.02};
    LabelSheet sheet(d, Unit::Thousandths);
    PageRecorder recorder;
    LabelReport labels(recorder, sheet);
    Band label(u"ETIQUETA"_qs, 1000, 2625);
    label.addText(u"?NOME"_qs, QPointF(100, 100), QString());
    // One band serves all the labels, its text changed before each print. The sheet holds 30, so
    // label 31 must open a second page.
    for (int i = 1; i <= 31; ++i) {
        label.control(u"?NOME"_qs)->text = QString::number(i);
        labels.print(label);
    }
    ASSERT_TRUE(labels.finish());
    ASSERT_EQ(recorder.pageCount(), 2);
    auto page1 = *recorder.page(0);
    ASSERT_EQ(page1.items.size(), 30u);
    // Margin, place within the label and shift add up: 100 + 100 + 50 = 250 across and 500 + 100 -
    // 20 = 580 down. The next label is 2625 further right, the next row 1000 further down.
    EXPECT_EQ(std::get<TextItem>(page1.items[0]).box.topLeft(),
              QPointF(100 + 100 + 50, 500 + 100 - 20));
    EXPECT_EQ(std::get<TextItem>(page1.items[1]).box.topLeft(), QPointF(2625 + 250, 580));
    EXPECT_EQ(std::get<TextItem>(page1.items[3]).box.topLeft(), QPointF(250, 1580));
    auto page2 = *recorder.page(1);
    ASSERT_EQ(page2.items.size(), 1u);
    EXPECT_EQ(std::get<TextItem>(page2.items[0]).text, u"31"_qs);
    // The count runs on over the pages and does not restart at the second.
    EXPECT_EQ(labels.labelsPrinted(), 31);
}

// A text that runs past its label's edge stops there, on paper and in the text output
// (what the paper shows of it); one inside its label stays whole, also in a box that
// clips it short of the edge.
TEST(LabelReport, ATextStopsAtItsLabelsEdgeAndOnlyThere)
{
    LabelDefinition d{paper::Letter, 8.5, 11, 0.5, 0.1, 2.625, 1, 0, 0};
    LabelSheet sheet(d, Unit::Thousandths);
    PageRecorder recorder;
    LabelReport labels(recorder, sheet);
    Band label(u"ETIQUETA"_qs, 1000, 2625);
    label.addText(u"?NOME"_qs, QPointF(100, 100), QString(60, u'W'));
    // This box is only 300 wide and clips its text, but the label's edge is not reached, so the
    // recorded text must keep its 20 letters.
    label.addText(u"?COR"_qs, QPointF(100, 400), QString(20, u'W'), FontSpec{}, 300);
    labels.print(label);
    ASSERT_TRUE(labels.finish());
    const Page page = *recorder.page(0);
    ASSERT_EQ(page.items.size(), 2u);
    const auto &name = std::get<TextItem>(page.items[0]);
    // The label starts at the left margin of 100 and is 2625 wide, so its edge lies at 2725 on the
    // page.
    EXPECT_NEAR(name.box.right(), 100 + 2625, 1e-6);
    EXPECT_GT(name.text.size(), 10);
    EXPECT_LT(name.text.size(), 60);
    // The recorded text is already cut to what shows, so asking for its visible part takes nothing
    // more away.
    EXPECT_EQ(visibleText(name, Unit::Thousandths), name.text);
    EXPECT_EQ(std::get<TextItem>(page.items[1]).text, QString(20, u'W'));
    const QStringList text = TextPage::lines(page);
    // The line break right after the name shows that the letters cut off do not turn up in the
    // text output either.
    EXPECT_TRUE(text.join(u'\n').contains(name.text + u'\n')) << text.join(u'\n').toStdString();
    EXPECT_TRUE(text.join(u'\n').contains(QString(20, u'W'))) << text.join(u'\n').toStdString();
}

// Bars laid out for a 1.72 in label, on labels 1.5 in wide, five across: in every column,
// the last one too, the bars and their quiet zones (11 modules before, 7 after) stay
// inside their label, narrowed, never below the narrowest module a scanner reads; on
// labels too narrow even for that, no bars are drawn.
TEST(LabelReport, BarsAndTheirQuietZonesStayInsideEveryLabel)
{
    struct NarrowCase
    {
        double labelWidth;
        bool drawn;
    };
    // The narrowest bars need 95 + 11 + 7 = 113 modules of 0.264 mm, about 1.175 in. A label of
    // 1.18 in just holds them, one of 1.1 in does not, and one of 2.0 in needs no narrowing.
    for (const NarrowCase &c : {NarrowCase{2.0, true}, NarrowCase{1.5, true},
                                NarrowCase{1.18, true}, NarrowCase{1.1, false}}) {
        SCOPED_TRACE(c.labelWidth);
        LabelDefinition d{paper::Letter, 8.5, 11, 0.5, 0.188, c.labelWidth, 1, 0, 0};
        LabelSheet sheet(d, Unit::Thousandths);
        PageRecorder recorder;
        LabelReport labels(recorder, sheet);
        Band label(u"ETIQUETA"_qs, 1000, 1720);
        label.addBarCode(u"?BARRAS"_qs, QRectF(179, 260, 1542, 594), u"789123456789"_qs,
                         Symbology::Ean13);
        // One full row is printed, so the last column is checked as well as the first.
        for (int i = 0; i < sheet.across(); ++i)
            labels.print(label);
        ASSERT_TRUE(labels.finish());
        const Page page = *recorder.page(0);
        int bars = 0;
        for (const PageItem &item : page.items)
            if (const auto *b = std::get_if<BarCodeItem>(&item)) {
                // An EAN-13 code is 95 modules wide, so the module follows from the box; the quiet
                // zones lie outside the box and are added here.
                const double module = b->box.width() / 95;
                const double left = b->box.left() - 11 * module,
                             right = b->box.right() + 7 * module;
                // The column comes from the middle of the bars, not from an edge, so bars that
                // stray a little over an edge are still measured against their own label.
                const double column =
                    std::floor((b->box.center().x() - 188) / (c.labelWidth * 1000));
                const double edge = 188 + column * c.labelWidth * 1000;
                EXPECT_GE(left, edge - 1e-6) << "label " << column;
                EXPECT_LE(right, edge + c.labelWidth * 1000 + 1e-6) << "label " << column;
                EXPECT_GE(module, 0.264 / 25.4 * 1000 - 1e-6);
                // Bars may be narrowed but not widened: the module stays at or below the 1542 /
                // 95, about 16.2, of the layout.
                EXPECT_LE(module, 1542.0 / 95 + 1e-6);
                ++bars;
            }
        // The checks above run only for bars that were found, so the count must show that no label
        // lost its bars, or that none were drawn when they cannot fit.
        EXPECT_EQ(bars, c.drawn ? sheet.across() : 0);
    }
}
