#include "WindowHarness.h"
#include "platform/win/Latch.h"
#include "platform/win/Window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <cstdio>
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

// Run by the test below in a test program of its own: a wait for what must happen that
// never does, on a harness whose limit is two seconds, its window left open.
constexpr int selfTestLimit = 2000;
constexpr int selfTestFrom = __LINE__;

TEST(WindowHarnessSelfTest, DISABLED_AWaitThatRunsOut)
{
    WindowHarness h(selfTestLimit);
    h.start([]() -> QCoro::Task<> {
        win::Window window;
        window.setObjectName(windowName);
        window.open();
        co_await window.closed();
    });
    ASSERT_TRUE(h.find(windowName));
    EXPECT_TRUE(h.waitFor([] { return false; }));
    std::puts("after the failed wait");
    EXPECT_TRUE(h.waitFor([] { return false; }));
}
constexpr int selfTestTo = __LINE__;

TEST(WindowHarnessSelfTest, DISABLED_TheNextTest)
{
    WindowHarness h(selfTestLimit);
    EXPECT_TRUE(h.waitFor([] { return true; }));
}

// A wait for what must happen that runs out ends its test at once, within its own limit:
// the test reports it, failed, naming the line that waited; nothing after the wait runs;
// the windows it left are closed and the next test runs.
TEST(WindowHarnessTest, AWaitForWhatMustHappenEndsItsTestWhenItRunsOut)
{
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(
        QCoreApplication::applicationFilePath(),
        {u"--gtest_also_run_disabled_tests"_qs, u"--gtest_filter=WindowHarnessSelfTest.*"_qs});
    ASSERT_TRUE(run.waitForFinished(testing_patience::limit));
    const QString output = QString::fromUtf8(run.readAll());
    SCOPED_TRACE(output.toStdString());
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 1);
    // The number the output shows in place of "(\\d+)", or -1.
    const auto shown = [&](const QString &pattern) {
        const QRegularExpressionMatch match = QRegularExpression(pattern).match(output);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    // The line of the test that waited, not one of the harness.
    const int line = shown(
        u"WindowHarnessTest.cpp:(\\d+): what the test waited for did not happen within 2 s"_qs);
    EXPECT_GT(line, selfTestFrom);
    EXPECT_LT(line, selfTestTo);
    EXPECT_FALSE(output.contains(u"after the failed wait"_qs));
    EXPECT_TRUE(output.contains(u"[       OK ] WindowHarnessSelfTest.DISABLED_TheNextTest"_qs));
    // The failed test's own time, clean-up included: its limit and the closing of one window.
    const int took = shown(
        u"\\[  FAILED  \\] WindowHarnessSelfTest.DISABLED_AWaitThatRunsOut \\((\\d+) ms\\)"_qs);
    EXPECT_GE(took, selfTestLimit);
    EXPECT_LT(took, selfTestLimit + 5000);
}

} // namespace
