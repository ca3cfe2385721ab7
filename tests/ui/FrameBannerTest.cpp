/*
 * Checks the banner that a FrameBannerClass draws in an MDI area: where its texts lie, which
 * clicks on them it reports and how they are painted. Frame shows the area, creates the banner
 * with its standard texts and runs pending events before a test asks placeText for a rectangle.
 * Clicks go straight to the banner and are read back from its eventPosted signal.
 */
#include "QtPrinters.h"
#include "ui/FrameBannerClass.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace ui;

namespace {

struct Frame
{
    QMdiArea area;
    FrameBannerClass *banner;

    Frame()
    {
        area.resize(800, 600);
        area.show();
        banner = new FrameBannerClass(&area);
        banner->setUpStandard(QStringLiteral("Versão 2.6.0 - Base: /dados"));
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST(FrameBanner, TitleIsCentredAtTheTopAndFollowsTheFrameSize)
{
    Frame f;
    const int width = f.area.viewport()->width();
    QRect title = f.banner->placeText("String1");
    // A viewport 800 wide puts the expected centre at 397; the tolerance of 2 absorbs rounding.
    EXPECT_NEAR(title.center().x(), (width - 1 - 5) / 2, 2);
    EXPECT_EQ(title.top(), 1 + 5 + 20);
    EXPECT_EQ(f.banner->placeText("string2").top(), 1 + 5 + 80);

    f.area.resize(1000, 600);
    QCoreApplication::processEvents();
    title = f.banner->placeText("String1");
    EXPECT_NEAR(title.center().x(), (f.area.viewport()->width() - 1 - 5) / 2, 2);
    EXPECT_EQ(f.banner->size(), f.area.viewport()->size());
}

TEST(FrameBanner, ClickOnTheTitlePostsItsEvent)
{
    Frame f;
    QSignalSpy posted(f.banner, &FrameBannerClass::eventPosted);
    const QPoint onTitle = f.banner->placeText("String1").center();
    QTest::mouseClick(f.banner, Qt::LeftButton, {}, onTitle);
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0][0].toInt(), 1400);
    EXPECT_EQ(posted[0][1].toInt(), 129);

    QTest::mouseClick(f.banner, Qt::RightButton, {}, onTitle);
    // The spy keeps the first click, so the right click is entry 1. Its second argument is 130
    // where the left button gave 129.
    ASSERT_EQ(posted.size(), 2);
    EXPECT_EQ(posted[1][1].toInt(), 130);
}

TEST(FrameBanner, PressAndReleaseMustBothFallOnTheTitle)
{
    Frame f;
    QSignalSpy posted(f.banner, &FrameBannerClass::eventPosted);
    const QPoint onTitle = f.banner->placeText("String1").center();
    const QPoint elsewhere(10, 500);
    QTest::mousePress(f.banner, Qt::LeftButton, {}, onTitle);
    QTest::mouseRelease(f.banner, Qt::LeftButton, {}, elsewhere);
    EXPECT_EQ(posted.size(), 0);
    QTest::mousePress(f.banner, Qt::LeftButton, {}, elsewhere);
    QTest::mouseRelease(f.banner, Qt::LeftButton, {}, f.banner->placeText("String2").center());
    EXPECT_EQ(posted.size(), 0);
}

TEST(FrameBanner, SameNameInAnyCaseReplacesTheItem)
{
    Frame f;
    BannerText other;
    other.text = QStringLiteral("Outro título");
    other.fontSize = 12;
    other.align = 3;
    f.banner->setText("string1", other);
    // The position proves the replacement: the standard title starts at row 26, while the new text
    // sits at (5, 5).
    EXPECT_EQ(f.banner->placeText("STRING1").topLeft(), QPoint(5, 5));
}

TEST(FrameBanner, LinesAreDrawnWithTheirShadowsUnderTheMdiWindows)
{
    Frame f;
    const QImage image = f.area.viewport()->grab().toImage();
    const QRect title = f.banner->placeText("String1");
    int black = 0, white = 0, silver = 0;
    // Searches one pixel beyond the title on each side and counts only exact colours, so smoothed
    // edge pixels are left out.
    for (int y = title.top() - 1; y <= title.bottom() + 1; ++y)
        for (int x = title.left() - 1; x <= title.right() + 1; ++x) {
            const QRgb p = image.pixel(x, y);
            black += p == qRgb(0, 0, 0);
            white += p == qRgb(255, 255, 255);
            silver += p == qRgb(192, 192, 192);
        }
    EXPECT_GT(black, 50);
    EXPECT_GT(white, 5);
    EXPECT_GT(silver, 5);

    auto *child = f.area.addSubWindow(new QWidget);
    child->show();
    // Sibling widgets are stacked in the order of their parent's child list, so the lower index
    // means the banner lies beneath the window.
    EXPECT_LT(f.banner->parentWidget()->children().indexOf(f.banner),
              f.banner->parentWidget()->children().indexOf(child));
}
