/*
 * Checks how MonitorPlacementClass brings windows back into view when their stored position no
 * longer suits the monitors. The table tests pass plain rectangles to placeOnMonitors and
 * fitIntoClientArea, so they need no real screens and can describe any layout. The tests at the
 * end give placeWindow live widgets: top-level windows are measured against the primary screen's
 * available area, and an MDI child against the viewport of its area. Monitor areas hold the full
 * rectangle first and the work area, without the task bar, second.
 */
#include "QtPrinters.h"
#include "ui/MonitorPlacementClass.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

using ui::MonitorArea;
using ui::MonitorLayout;
using ui::MonitorPlacementClass;

namespace {

// A 1920x1080 primary monitor with a 40-pixel task bar at the bottom.
const MonitorArea primary{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)};
// The same with the task bar at the left and at the top.
const MonitorArea leftBar{QRect(0, 0, 1920, 1080), QRect(60, 0, 1860, 1080)};
const MonitorArea topBar{QRect(0, 0, 1920, 1080), QRect(0, 40, 1920, 1040)};
// A second monitor right of the primary one, and one left of it (negative x).
const MonitorArea rightOne{QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024)};
const MonitorArea leftOne{QRect(-1280, 0, 1280, 1024), QRect(-1280, 0, 1280, 984)};
// A smaller monitor below.
const MonitorArea below{QRect(0, 1080, 1024, 768), QRect(0, 1080, 1024, 768)};

// Caption height handed to placeOnMonitors in each case. A window at y = 10 on the primary monitor
// starts less than 20 pixels from the top, and the case expects y = 0.
constexpr int caption = 20;

// A window rectangle, the monitors present and the rectangle it must end with. Position and size
// are both compared, as a window too large for the work area is also shrunk.
struct PlacementCase
{
    const char *name;
    MonitorLayout monitors;
    QRect window;
    QRect expected;
};

void PrintTo(const PlacementCase &c, std::ostream *os)
{
    *os << c.name;
}

class MonitorLayouts : public ::testing::TestWithParam<PlacementCase>
{
};

TEST_P(MonitorLayouts, WindowEndsUpVisible)
{
    const PlacementCase &c = GetParam();
    EXPECT_EQ(MonitorPlacementClass::placeOnMonitors(c.window, c.monitors, caption), c.expected);
}

// A window that sticks out is pushed back just far enough: on the primary monitor a width of 400
// gives x = 1920 - 400 = 1520, and a height of 300 above the task bar gives y = 1040 - 300 = 740.
// A window that touches no monitor goes to the corner of the nearest work area instead. In the
// first two cases the window is visible in full, so it stays, even when it spans two monitors.
INSTANTIATE_TEST_SUITE_P(
    Cases, MonitorLayouts,
    ::testing::Values(PlacementCase{"inside one monitor stays",
                                    {primary},
                                    QRect(100, 100, 640, 480),
                                    QRect(100, 100, 640, 480)},
                      PlacementCase{"straddling two monitors, all visible, stays",
                                    {primary, rightOne},
                                    QRect(1700, 100, 400, 300),
                                    QRect(1700, 100, 400, 300)},
                      PlacementCase{"half on a removed right monitor moves flush left of the edge",
                                    {primary},
                                    QRect(1700, 100, 400, 300),
                                    QRect(1520, 100, 400, 300)},
                      PlacementCase{"over the task bar moves up",
                                    {primary},
                                    QRect(100, 900, 400, 300),
                                    QRect(100, 740, 400, 300)},
                      PlacementCase{"larger part decides the monitor",
                                    {primary, below},
                                    QRect(100, 1000, 400, 300), // 40 rows on primary, 220 below
                                    QRect(100, 1080, 400, 300)},
                      PlacementCase{
                          "on a removed monitor far right goes to the nearest one's corner",
                          {leftOne, primary},
                          QRect(3000, 200, 400, 300),
                          QRect(0, 0, 400, 300)},
                      PlacementCase{"far left goes to the left monitor's corner",
                                    {primary, leftOne},
                                    QRect(-4000, 500, 400, 300),
                                    QRect(-1280, 0, 400, 300)},
                      PlacementCase{"partly on the left monitor moves right onto it",
                                    {leftOne},
                                    QRect(-1400, 100, 400, 300),
                                    QRect(-1280, 100, 400, 300)},
                      PlacementCase{"within a caption of the top is put at the top",
                                    {primary},
                                    QRect(1800, 10, 400, 300),
                                    QRect(1520, 0, 400, 300)},
                      PlacementCase{"under a top task bar comes down to the work area",
                                    {topBar},
                                    QRect(1800, 50, 400, 300),
                                    QRect(1520, 40, 400, 300)},
                      PlacementCase{"wider than the work area takes its left and width",
                                    {leftBar},
                                    QRect(100, 100, 2500, 400),
                                    QRect(60, 100, 1860, 400)},
                      PlacementCase{"taller than the work area takes its top and height",
                                    {topBar},
                                    QRect(100, 100, 300, 1500),
                                    QRect(100, 40, 300, 1040)},
                      PlacementCase{"off every monitor and too large",
                                    {primary},
                                    QRect(5000, 5000, 2500, 1200),
                                    QRect(0, 0, 1920, 1040)},
                      PlacementCase{"no monitors known leaves it alone",
                                    {},
                                    QRect(5000, 5000, 300, 200),
                                    QRect(5000, 5000, 300, 200)}),
    [](const ::testing::TestParamInfo<PlacementCase> &info) {
        // The case names contain spaces and commas, which GoogleTest does not accept in test
        // names, so the index is used; PrintTo still shows the description.
        return "case" + std::to_string(info.index);
    });

TEST(MonitorPlacement, VisiblePercentIsTheShareOfTheWindowsArea)
{
    // The window comes first and the monitor second. The monitor covers x from 50 to 99 of a
    // window 100 wide, so 5000 of its 10000 pixels are visible. The size of the monitor plays no
    // part in the share.
    EXPECT_DOUBLE_EQ(
        MonitorPlacementClass::visiblePercent(QRect(0, 0, 100, 100), QRect(50, 0, 500, 500)), 50.0);
    EXPECT_DOUBLE_EQ(
        MonitorPlacementClass::visiblePercent(QRect(0, 0, 100, 100), QRect(200, 0, 500, 500)), 0.0);
}

// A child window's rectangle, the size of the client area and the top-left corner expected. Only a
// position comes back, so this function never changes the child's size.
struct FitCase
{
    QRect child;
    QSize client;
    QPoint expected;
};

class MdiChildFit : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(MdiChildFit, ChildComesBackInsideTheClientArea)
{
    EXPECT_EQ(MonitorPlacementClass::fitIntoClientArea(GetParam().child, GetParam().client),
              GetParam().expected);
}

// With a client area of 800 x 600, a child 300 wide at x = 700 moves to 800 - 300 = 500, and one
// 200 high at y = 500 moves to 400. A child larger than the area goes to (0, 0), which keeps its
// top-left corner in reach, and negative positions also rise to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, MdiChildFit,
    ::testing::Values(FitCase{QRect(10, 20, 300, 200), QSize(800, 600), QPoint(10, 20)},
                      FitCase{QRect(700, 20, 300, 200), QSize(800, 600), QPoint(500, 20)},
                      FitCase{QRect(10, 500, 300, 200), QSize(800, 600), QPoint(10, 400)},
                      FitCase{QRect(50, 50, 900, 700), QSize(800, 600), QPoint(0, 0)},
                      FitCase{QRect(-30, -40, 300, 200), QSize(800, 600), QPoint(0, 0)}));

TEST(MonitorPlacement, WindowStoredOnAGoneMonitorComesBackOnThisScreen)
{
    QWidget window;
    window.resize(300, 200);
    window.move(9000, 7000);
    window.show();
    // The window is shown first here, so its frame has a real size when it is placed and the check
    // below can cover the frame as well.
    MonitorPlacementClass().placeWindow(&window);
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(work.contains(window.frameGeometry())) << window.frameGeometry().x();
}

TEST(MonitorPlacement, MaximisedWindowIsNeverMoved)
{
    QWidget window;
    window.resize(300, 200);
    window.move(9000, 7000);
    // The state is set without showing the window, so the far-off position is still there to
    // compare. It must survive, although a normal window at this place would be moved.
    window.setWindowState(Qt::WindowMaximized);
    const QPoint before = window.pos();
    MonitorPlacementClass().placeWindow(&window);
    EXPECT_EQ(window.pos(), before);
}

// A child larger than the frame's area is made as large as the area and put at its corner:
// no part of it is out of reach.
TEST(MonitorPlacement, MdiChildLargerThanTheAreaEndsWhollyInside)
{
    QMdiArea area;
    area.resize(600, 400);
    area.show();
    // addSubWindow wraps the form in a QMdiSubWindow that takes ownership of it, so nothing here
    // deletes the form.
    auto *form = new QWidget;
    // The small minimum size leaves the child free to shrink to the area.
    form->setMinimumSize(100, 100);
    QMdiSubWindow *sub = area.addSubWindow(form);
    sub->setGeometry(50, 60, 900, 700);
    sub->show();
    // The form is passed, not its frame, yet it is the surrounding sub-window that has to move and
    // shrink.
    MonitorPlacementClass().placeWindow(form);
    // A sub-window's geometry is relative to the viewport, so the area to stay within starts at
    // (0, 0).
    EXPECT_TRUE(QRect(QPoint(0, 0), area.viewport()->size()).contains(sub->geometry()))
        << sub->geometry().width() << "x" << sub->geometry().height();
}

} // namespace

// A placement restored at a size below what the window's layout needs (stored before
// the window gained controls): the window lies on the screen at the size it shows at.
TEST(MonitorPlacement, WindowStoredNarrowerThanItsLayoutNeedsEndsWhollyOnTheScreen)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *toolbar = new QWidget;
    // The layout needs at least three quarters of the screen's width, far more than the 200 pixels
    // set below. From a left edge at one third, the window would reach 1/3 + 3/4 = 13/12 of the
    // width and stick out at the right.
    toolbar->setMinimumSize(work.width() * 3 / 4, 40);
    layout->addWidget(toolbar);
    window.setGeometry(work.left() + work.width() / 3, work.top() + 60, 200, 150);
    // Placing comes before showing, so the placement has to reckon with the width the layout will
    // force and not with the 200 pixels the window has now.
    MonitorPlacementClass().placeWindow(&window);
    window.show();
    // Proves that the layout did widen the window; with a narrow window the next check would pass
    // without testing anything.
    ASSERT_GE(window.width(), work.width() * 3 / 4);
    EXPECT_TRUE(work.contains(window.frameGeometry()))
        << window.frameGeometry().x() << ',' << window.frameGeometry().y() << ' '
        << window.frameGeometry().width() << 'x' << window.frameGeometry().height();
}
