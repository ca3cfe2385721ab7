/*
 * Checks where windows land, first as plain arithmetic and then with real windows. The
 * parameterised cases and FrameGuess call keptInside directly with a client rectangle, frame
 * margins and a screen. The OpeningPlacementTest cases open a main frame, start a coroutine that
 * opens a calling window and calls another that opens a box, then compare the box's geometry with
 * its caller or the screen. The coroutines stay suspended on closed() while the test looks, so
 * both windows still exist.
 */
#include "platform/win/DesktopPlacement.h"
#include "WindowHarness.h"
#include "platform/win/Frame.h"
#include "platform/win/ProcedureScope.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

using win::DesktopPlacement;

namespace {

struct KeptCase
{
    const char *name;
    QRect client;
    QRect expected;
};

// GoogleTest finds this by argument type and prints the case's name in a failure instead of the
// raw bytes of the struct.
void PrintTo(const KeptCase &c, std::ostream *os)
{
    *os << c.name;
}

// A title bar of 20 and borders of 1 and 5, as a window manager draws them.
const QMargins frame(1, 20, 1, 5);
const QRect screen(0, 0, 1280, 900);

class KeptInside : public ::testing::TestWithParam<KeptCase>
{
};

TEST_P(KeptInside, TheFrameEndsOnTheScreenTitleBarIncluded)
{
    const KeptCase &c = GetParam();
    EXPECT_EQ(DesktopPlacement::keptInside(c.client, frame, screen), c.expected);
}

// Expected places are those of the client area, without the frame. Past the right and bottom
// edges, x is 1280 - 1 - 300 = 979 and y is 900 - 5 - 100 = 795. When the window is too large for
// both edges, the left and top margins win, giving 1 and 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeptInside,
    ::testing::Values(
        KeptCase{"inside stays", QRect(300, 200, 346, 109), QRect(300, 200, 346, 109)},
        KeptCase{"client at the top: the title bar comes down onto the screen",
                 QRect(37, 0, 346, 109), QRect(37, 20, 346, 109)},
        KeptCase{"past the left edge", QRect(-12, 30, 385, 218), QRect(1, 30, 385, 218)},
        KeptCase{"past the right and bottom edges", QRect(1100, 850, 300, 100),
                 QRect(979, 795, 300, 100)},
        KeptCase{"larger than the screen: its top-left corner shows", QRect(-50, -50, 1400, 1000),
                 QRect(1, 20, 1400, 1000)}),
    [](const ::testing::TestParamInfo<KeptCase> &info) {
        // GoogleTest allows only letters, digits and underscores in these names, so the index is
        // used rather than the descriptive text.
        return "case" + std::to_string(info.index);
    });

// Before the window manager frames a window its frame is guessed; a window put flush with
// the screen's edges by the guess stays on the screen inside the frame it then gets (the
// login at 800×600 ended one pixel below the bottom edge until it was placed again).
TEST(FrameGuess, AWindowPlacedBeforeItIsFramedEndsOnTheScreenInItsFrame)
{
    QWidget window;
    window.resize(360, 254);
    ASSERT_FALSE(DesktopPlacement::frameKnown(window));
    const QRect small(0, 0, 800, 600);
    // The first place runs past the bottom, since 420 + 254 = 674 exceeds 600; the second lies
    // wholly beyond the top-left corner.
    for (const QRect &asked : {QRect(400, 420, 360, 254), QRect(-900, -700, 360, 254)}) {
        const QRect placed =
            DesktopPlacement::keptInside(asked, DesktopPlacement::frameMargins(window), small);
        EXPECT_TRUE(small.contains(placed.marginsAdded(frame)))
            << placed.x() << "," << placed.y() << " from " << asked.x() << "," << asked.y();
    }
}

// A window of its own, fixed in size, named for the harness.
std::unique_ptr<win::Window> ownWindow(const QString &name, QSize size)
{
    auto window = std::make_unique<win::Window>();
    window->setObjectName(name);
    window->setWindowTitle(name);
    window->setFixedSize(size);
    return window;
}

// The caller at a place of its choice, then a box that gives no position of its own,
// then one that asks for a place off the screen.
QCoro::Task<> callee(QPoint asked)
{
    win::ProcedureScope scope(QStringLiteral("Caixa"));
    auto box = ownWindow(QStringLiteral("Caixa"), QSize(240, 90));
    // QPoint(0, 0) counts as null, so the origin cannot be asked for here: it means no place was
    // given.
    if (!asked.isNull())
        box->move(asked);
    box->open();
    co_await box->closed();
}

QCoro::Task<> caller(QRect where, QPoint asked)
{
    win::ProcedureScope scope(QStringLiteral("Chamador"));
    auto window = ownWindow(QStringLiteral("Chamador"), where.size());
    window->move(where.topLeft());
    window->open();
    co_await win::call(1, callee, asked);
    co_await window->closed();
}

QPoint centreOf(const QWidget *window)
{
    return window->geometry().center();
}

class OpeningPlacementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame->resize(1000, 700);
        frame->open();
    }
    void TearDown() override { ASSERT_TRUE(h.closeAll()); }
    // Inside the fixture this name hides the margins constant above. Being declared before the
    // harness, the window is also destroyed after it.
    std::unique_ptr<win::Frame> frame = std::make_unique<win::Frame>();
    WindowHarness h;
};

TEST_F(OpeningPlacementTest, AWindowWithoutAPlaceOpensCentredOverItsCaller)
{
    h.start([] { return caller(QRect(200, 150, 420, 300), QPoint()); });
    auto *box = h.find<win::Window>(QStringLiteral("Caixa"));
    auto *calling = h.find<win::Window>(QStringLiteral("Chamador"));
    ASSERT_TRUE(box && calling);
    // The tolerance absorbs rounding: QRect::center works in whole pixels, and manhattanLength
    // adds the x and y differences.
    EXPECT_LE((centreOf(box) - centreOf(calling)).manhattanLength(), 2)
        << box->geometry().x() << "," << box->geometry().y();
}

TEST_F(OpeningPlacementTest, AWindowAskingForAPlaceOffTheScreenOpensWhollyOnIt)
{
    h.start([] { return caller(QRect(200, 150, 420, 300), QPoint(-400, -300)); });
    auto *box = h.find<win::Window>(QStringLiteral("Caixa"));
    ASSERT_TRUE(box);
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // geometry() leaves out the title bar and borders, so they are added before testing that the
    // whole window is on the screen.
    const QRect outer = box->geometry().marginsAdded(DesktopPlacement::frameMargins(*box));
    EXPECT_TRUE(work.contains(outer)) << outer.x() << "," << outer.y();
}

TEST_F(OpeningPlacementTest, ABoxOverAnMdiChildOpensOverTheChildAndGivesTheFrameTheKeysBack)
{
    // Carries the child's address out of the coroutine, which owns the window; the pointer holds
    // only while that coroutine is suspended.
    struct Run
    {
        win::Window *child = nullptr;
    } run;
    h.start([&run]() -> QCoro::Task<> {
        win::ProcedureScope scope(QStringLiteral("Formulario"));
        auto child = ownWindow(QStringLiteral("Formulario"), QSize(300, 200));
        run.child = child.get();
        win::openAsChild(*child);
        child->subWindow()->move(500, 300);
        co_await win::call(1, callee, QPoint());
        co_await child->closed();
    });
    auto *box = h.find<win::Window>(QStringLiteral("Caixa"));
    ASSERT_TRUE(box && run.child);
    // An embedded child's geometry is relative to its parent, so it is mapped to screen
    // coordinates to compare with the top-level box.
    const QRect child(run.child->mapToGlobal(QPoint(0, 0)), run.child->size());
    EXPECT_LE((centreOf(box) - child.center()).manhattanLength(), 2);

    box->close();
    ASSERT_TRUE(h.waitFor([&] { return !run.child->isWaiting(); }));
    // An MDI child is not a top-level window, so activation has to return to the frame that holds
    // it.
    EXPECT_TRUE(h.waitFor([&] { return frame->isActiveWindow(); }));
}

} // namespace
