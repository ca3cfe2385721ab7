#include "WindowHarness.h"
#include "platform/win/Latch.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

namespace {

const QString windowName = QStringLiteral("Demorada");

// A procedure that still has work once its window has closed: it waits on `rest`, its
// window kept (a procedure not yet resumed) or already gone, before it answers 1.
QCoro::Task<> slowToEnd(bool keepWindow, win::Latch *rest, int *answer)
{
    {
        win::Window window;
        window.setObjectName(windowName);
        window.open();
        co_await window.closed();
        if (keepWindow)
            co_await rest->wait();
    }
    if (!keepWindow)
        co_await rest->wait();
    *answer = 1;
}

// The end of a procedure is its window gone and its answer handed back, not the window
// hidden: a test that reads on the hiding reads before the procedure's last word.
TEST(WindowHarnessTest, AProcedureHasEndedOnlyOnceItsWindowIsGoneAndItHasAnswered)
{
    for (const bool keepWindow : {true, false}) {
        SCOPED_TRACE(keepWindow ? "window kept" : "window gone");
        WindowHarness h;
        win::Latch rest;
        int answer = WindowHarness::unanswered;
        rt::Context &context = h.start([&]() { return slowToEnd(keepWindow, &rest, &answer); });
        auto *window = h.find<win::Window>(windowName);
        ASSERT_TRUE(window);
        window->close();
        ASSERT_TRUE(h.waitFor([&] { return !h.find(windowName, 0); })); // hidden
        EXPECT_FALSE(h.ended(windowName, &answer, 300));
        EXPECT_FALSE(h.ended(context, 300));
        EXPECT_EQ(h.ended(windowName, nullptr, 300), !keepWindow);

        rest.open();
        EXPECT_TRUE(h.ended(windowName, &answer));
        EXPECT_EQ(answer, 1);
        EXPECT_TRUE(h.ended(context));
    }
}

} // namespace
