/*
 * Runs stop and halt from coroutines beside forms left open, and checks what the user sees and how
 * the other contexts end. The fixture's exit hook collects statuses in a list, so an ended program
 * shows up as an entry there. Tests of the real operations start their contexts through the
 * harness, answer a message box where one appears, then wait for the list or a flag to change
 * before reading the counters. One test swaps both operations for hooks and expects neither box
 * nor exit.
 */
#include "platform/win/Termination.h"
#include "TestForm.h"
#include "WindowHarness.h"
#include "platform/win/Frame.h"
#include "platform/win/Message.h"
#include "platform/win/ProcedureScope.h"

#include <QLabel>
#include <gtest/gtest.h>

using win::Contexts;

namespace {

class TerminationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Contexts::setExitHook([this](int status) { exits.append(status); });
    }

    // A window that waits on a form and, when told, runs STOP or HALT from its handler.
    static QCoro::Task<> waitingOnForm(FormRun *formRun, int *closings)
    {
        win::ProcedureScope scope(QStringLiteral("Pesquisa"));
        win::Window window;
        window.open();
        co_await win::call(1, formProcedure, QStringLiteral("Cadastra"), false, formRun);
        co_await window.closed();
        // Reached only after both waits, so a count of 1 means the form returned, the window
        // closed and the coroutine was resumed to its end.
        ++*closings;
    }

    QList<int> exits;
    FormRun formA, formB;
    int closingsA = 0, closingsB = 0;
    bool afterHalt = false, afterStop = false;
    // Declared last, so it is destroyed first, while the form runs and counters that the contexts
    // point to still exist.
    WindowHarness h;
};

TEST_F(TerminationTest, HaltShowsItsTextClosesEveryContextAndExitsWithTheStatus)
{
    h.start([this] { return waitingOnForm(&formA, &closingsA); });
    h.start([this] { return waitingOnForm(&formB, &closingsB); });
    h.start([this]() -> QCoro::Task<> {
        win::Window window;
        window.open();
        co_await win::halt(3, QStringLiteral("Arquivo danificado."));
        afterHalt = true; // the caller resumes and just returns
        co_await window.closed();
    });
    win::MessageBox *box = h.messageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(h.findIn<QLabel>(box, "Text")->text(), "Arquivo danificado.");
    EXPECT_TRUE(exits.isEmpty());
    ASSERT_TRUE(h.answer(win::Button::Ok));

    ASSERT_TRUE(h.waitFor([&] { return !exits.isEmpty(); }));
    // Comparing the whole list also catches a second exit, which would give {3, 3}.
    EXPECT_EQ(exits, QList<int>{3});
    EXPECT_EQ(Contexts::running(), 0);
    EXPECT_TRUE(afterHalt);
    EXPECT_EQ(formA.closings, 1);
    EXPECT_EQ(formB.closings, 1);
    EXPECT_EQ(closingsA, 1);
    EXPECT_EQ(closingsB, 1);
    EXPECT_FALSE(Contexts::isShuttingDown());
}

TEST_F(TerminationTest, HaltWithoutTextEndsAtOnceAndClosesTheFrame)
{
    win::Frame frame;
    frame.open();
    h.start([this] { return waitingOnForm(&formA, &closingsA); });
    // The form must be open before the halt starts, or the test would not show that halting closes
    // an open one.
    ASSERT_TRUE(h.find("Cadastra"));
    h.start([]() -> QCoro::Task<> { co_await win::halt(0); });
    ASSERT_TRUE(h.waitFor([&] { return !exits.isEmpty(); }));
    EXPECT_EQ(exits, QList<int>{0});
    EXPECT_TRUE(frame.isClosed());
    EXPECT_EQ(closingsA, 1);
    EXPECT_EQ(h.messageBox(0), nullptr);
}

TEST_F(TerminationTest, HooksReplaceStopAndHalt)
{
    QList<std::pair<bool, QString>> stops;
    QList<std::pair<int, QString>> halts;
    win::setStopHook([&stops](bool omitted, QString text) -> QCoro::Task<> {
        stops.append({omitted, text});
        co_return;
    });
    win::setHaltHook([&halts](int status, QString text) -> QCoro::Task<> {
        halts.append({status, text});
        co_return;
    });
    ASSERT_TRUE(h.finish(win::stop()));
    ASSERT_TRUE(h.finish(win::stop("Erro ao construir o índice")));
    ASSERT_TRUE(h.finish(win::halt(5, "Fim")));
    EXPECT_EQ(stops,
              (QList<std::pair<bool, QString>>{{true, ""}, {false, "Erro ao construir o índice"}}));
    EXPECT_EQ(halts, (QList<std::pair<int, QString>>{{5, "Fim"}}));
    EXPECT_EQ(h.messageBox(0), nullptr);
    EXPECT_TRUE(exits.isEmpty());
}

TEST_F(TerminationTest, PlainStopGoesOnWithIgnoreAndEndsWithAbort)
{
    h.start([this] { return waitingOnForm(&formA, &closingsA); });
    h.start([this]() -> QCoro::Task<> {
        co_await win::stop(QStringLiteral("Erro ao construir o índice"));
        afterStop = true;
    });
    win::MessageBox *box = h.messageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->message().defaultAnswer(), win::Button::Ignore);
    ASSERT_TRUE(h.answer(win::Button::Ignore));
    ASSERT_TRUE(h.waitFor([&] { return afterStop; }));
    EXPECT_TRUE(exits.isEmpty());
    // The flag is set just before its coroutine returns, so the count has to be waited for: two
    // contexts were started, the stopping one ends, one is left.
    EXPECT_TRUE(h.waitFor([] { return Contexts::running() == 1; })); // the form goes on

    // A stop without text still asks; Abort then exits with status 0 and closes the form's context
    // that Ignore had left running.
    h.start([]() -> QCoro::Task<> { co_await win::stop(); });
    ASSERT_TRUE(h.answer(win::Button::Abort));
    ASSERT_TRUE(h.waitFor([&] { return !exits.isEmpty(); }));
    EXPECT_EQ(exits, QList<int>{0});
    EXPECT_EQ(closingsA, 1);
}

} // namespace
