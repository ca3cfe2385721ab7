/*
 * Checks two small helpers of the preview that need no window: PageMarks, which keeps the pages
 * chosen for printing as 0-based indexes, and PreviewZoom, which works out zoom percentages.
 */
#include "ui/preview/PageMarks.h"
#include "ui/preview/PreviewZoom.h"

#include <gtest/gtest.h>

using ui::PageMarks;
using ui::PreviewZoom;

TEST(PreviewMarks, EveryPageStartsMarkedAndCopiesRepeatTheWholeSet)
{
    PageMarks marks(5);
    EXPECT_EQ(marks.marked(), (QList<int>{0, 1, 2, 3, 4}));
    marks.assign({true, false, true, false, false});
    EXPECT_EQ(marks.printOrder(2), (QList<int>{0, 2, 0, 2}));
    EXPECT_EQ(marks.printOrder(1), (QList<int>{0, 2}));
    marks.toggle(1);
    EXPECT_EQ(marks.marked(), (QList<int>{0, 1, 2}));
    marks.markOnly(3);
    EXPECT_EQ(marks.marked(), QList<int>{3});
    marks.assign({}); // a selection with no valid page unmarks every page
    EXPECT_TRUE(marks.printOrder(3).isEmpty());
}

TEST(PreviewMarks, FoundPagesTagAndUntag)
{
    PageMarks marks(6);
    marks.markFound({1, 4}, true);
    EXPECT_EQ(marks.marked(), (QList<int>{1, 4}));
    // Untagging does not just undo the tagging: it marks each page that was not found, whatever
    // was marked before.
    marks.markFound({1, 4}, false);
    EXPECT_EQ(marks.marked(), (QList<int>{0, 2, 3, 5}));
}

TEST(PreviewZoomSteps, StepsStayBetween25And300)
{
    struct Case
    {
        int zoom, step, in, out;
    } cases[] = {
        {30, 20, 50, 25},    {290, 20, 300, 270}, {100, 0, 100, 100},
        {310, 20, 300, 290}, {20, 20, 40, 25},    {25, 5, 30, 25},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(PreviewZoom::zoomIn(c.zoom, c.step), c.in) << c.zoom << " +" << c.step;
        EXPECT_EQ(PreviewZoom::zoomOut(c.zoom, c.step), c.out) << c.zoom << " -" << c.step;
    }
}

TEST(PreviewZoomSteps, ModesFitThePage)
{
    const QSize page(816, 1056), client(1200, 528);
    // 528 * 100 / 1056 = 50 for the height, and 1200 * 100 / 816 = 147.05, cut to 147, for the
    // width.
    EXPECT_EQ(PreviewZoom::forMode(PreviewZoom::pageHeight, client, page), 50);
    EXPECT_EQ(PreviewZoom::forMode(PreviewZoom::pageWidth, client, page), 147);
    EXPECT_EQ(PreviewZoom::forMode(0, client, page), 100);
    EXPECT_EQ(PreviewZoom::forMode(400, client, page),
              400); // fit modes and given values are not limited
    // A client area without height would give 0 %, so the result is held at 1.
    EXPECT_EQ(PreviewZoom::forMode(PreviewZoom::pageHeight, QSize(10, 0), page), 1);
}
