/*
 * Checks what a context may still do while its windows wait on a call or a question, and that
 * other contexts go on working meanwhile. The fixture's browseA opens a browse and awaits
 * formAsking, which opens a form and awaits a question, so one context waits at two levels. Tests
 * set a second context beside it, close the waiting browse or close the whole frame, and read the
 * answers and closing counts that the procedures leave in the fixture. A separate timer-driven
 * process shows that ticks and posted events are held back during a question and go on after it.
 */
#include "TestForm.h"
#include "WindowHarness.h"
#include "platform/win/Frame.h"
#include "platform/win/Message.h"
#include "platform/win/ProcedureScope.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

using win::Contexts;

namespace {

// A process that works a slice per tick and asks whether to cancel halfway.
struct ProcessRun
{
    // Goes up with each timer tick the window receives, so a number standing still shows that
    // ticks are held.
    int slices = 0;
    QList<int> events;
    bool asked = false;
    bool done = false;
};

// The window and its handlers live in this coroutine's frame, which stays alive while suspended at
// closed(). That is why the handlers may capture by reference. Only a close, such as the one in
// the cancel handler, lets the procedure run to its end.
QCoro::Task<> process(ProcessRun *run)
{
    win::ProcedureScope scope(QStringLiteral("Processo"));
    win::Window progress;
    progress.setObjectName(QStringLiteral("Progresso"));
    auto *cancel = new QPushButton(QStringLiteral("Cancela"), &progress);
    cancel->setObjectName(QStringLiteral("?Cancel"));
    progress.on(&progress, &win::Window::timer, [&] { ++run->slices; });
    progress.on(cancel, &QPushButton::clicked, [&]() -> QCoro::Task<> {
        run->asked = true;
        // With captions the answer is a position: 1 is "&Sim" and closes the window, while 2,
        // "&Não" and the default, lets the work go on.
        const int answer =
            co_await win::message("Tem Certeza que deseja CANCELAR este Relatório ?", "Questão",
                                  win::Icon::Warning, QStringLiteral("&Sim|&Não"), 2);
        if (answer == 1)
            progress.close();
    });
    QObject::connect(&progress, &win::Window::posted, [&](int e) { run->events.append(e); });
    progress.setTimer(2);
    progress.open();
    co_await progress.closed();
    run->done = true;
}

class ModalityTest : public ::testing::Test
{
protected:
    // Context A: a browse that calls a form; the form asks a question as it opens.
    static QCoro::Task<> formAsking(FormRun *run, std::optional<int> *question)
    {
        win::ProcedureScope scope(QStringLiteral("CadastraA"));
        TestForm form(QStringLiteral("CadastraA"));
        win::openAsChild(form);
        scope.enqueue();
        *question = co_await win::message("Confirma?", "Questão", win::Icon::Question,
                                          win::Button::Yes | win::Button::No, win::Button::No);
        // If the form was closed while the question stood open, this wait ends too, and the
        // closing is still counted once.
        co_await form.closed();
        ++run->closings;
    }
    static QCoro::Task<> browseA(FormRun *browseRun, FormRun *formRun, std::optional<int> *question)
    {
        win::ProcedureScope scope(QStringLiteral("PesquisaA"));
        TestForm browse(QStringLiteral("PesquisaA"));
        win::openAsChild(browse);
        // The outer of the two waits: the browse stays suspended here until the form's procedure
        // has returned, not just until its question is answered.
        co_await win::call(1, formAsking, formRun, question);
        co_await browse.closed();
        ++browseRun->closings;
    }

    FormRun browseRunA, formRunA, formRunB, browseRunB;
    std::optional<int> question, answerB;
    ProcessRun run;
    std::unique_ptr<win::Frame> frame = std::make_unique<win::Frame>();
    // Declared last and so destroyed first, while the frame and the results that suspended
    // procedures write to through pointers still exist.
    WindowHarness h;

    void SetUp() override
    {
        frame->resize(900, 700);
        frame->open();
    }
    // Ends the chains a test leaves open, such as A's form and browse, before the members go.
    void TearDown() override { ASSERT_TRUE(h.closeAll()); }
};

TEST_F(ModalityTest, OtherContextTakesTypingWhileOneWaitsOnFormAndMessage)
{
    h.start([this] { return browseA(&browseRunA, &formRunA, &question); });
    h.start([this] { return formProcedure("FormB", true, &formRunB); });
    win::MessageBox *box = h.messageBox();
    ASSERT_TRUE(box);
    auto *browse = h.find<win::Window>("PesquisaA");
    auto *form = h.find<win::Window>("CadastraA");
    auto *formB = h.find<win::Window>("FormB");
    ASSERT_TRUE(browse && form && formB);

    // A waits twice over: its browse on the form, its form on the question.
    EXPECT_TRUE(browse->isWaiting());
    EXPECT_TRUE(form->isWaiting());
    EXPECT_FALSE(browse->isEnabled());
    EXPECT_FALSE(form->isEnabled());
    // Typing into a disabled form must be refused, not merely delayed: the entry has to stay empty
    // as well.
    EXPECT_FALSE(h.type(h.findIn(form, "?NOME"), "não entra"));
    EXPECT_TRUE(h.findIn<QLineEdit>(form, "?NOME")->text().isEmpty());

    // B's MDI child is not touched by A's waiting.
    EXPECT_FALSE(formB->isWaiting());
    ASSERT_TRUE(h.type(h.findIn(formB, "?NOME"), "digitado em B"));
    EXPECT_EQ(h.findIn<QLineEdit>(formB, "?NOME")->text(), "digitado em B");
    ASSERT_TRUE(h.click(h.findIn(formB, "?OK")));
    ASSERT_TRUE(h.waitFor([&] { return formRunB.closings == 1; }));
    EXPECT_EQ(formRunB.typed, "digitado em B");
    EXPECT_TRUE(box->isVisible()); // A still asks

    ASSERT_TRUE(h.answer(win::Button::Yes));
    ASSERT_TRUE(h.waitFor([&] { return question.has_value(); }));
    EXPECT_EQ(*question, win::Button::Yes);
    // The answer ends the inner wait only. The form can be used again, while the browse goes on
    // waiting for the call to it.
    ASSERT_TRUE(h.waitFor([&] { return form->isEnabled(); }));
    EXPECT_TRUE(browse->isWaiting());
    EXPECT_FALSE(form->isWaiting());
    ASSERT_TRUE(h.type(h.findIn(form, "?NOME"), "agora sim"));
}

TEST_F(ModalityTest, ToolbarEventsGoToTheActiveWindowsContext)
{
    h.start([this] { return browseA(&browseRunA, &formRunA, &question); });
    h.start([this] { return formProcedure("FormB", true, &formRunB); });
    ASSERT_TRUE(h.messageBox());
    auto *browse = h.find<win::Window>("PesquisaA");
    auto *form = h.find<win::Window>("CadastraA");
    auto *formB = h.find<win::Window>("FormB");
    QList<int> atForm, atFormB, atBrowse;
    QObject::connect(form, &win::Window::posted, [&](int e) { atForm.append(e); });
    QObject::connect(formB, &win::Window::posted, [&](int e) { atFormB.append(e); });
    QObject::connect(browse, &win::Window::posted, [&](int e) { atBrowse.append(e); });

    frame->mdiArea()->setActiveSubWindow(formB->subWindow());
    EXPECT_EQ(frame->activeWindow(), formB);
    // B waits on nothing, so the event reaches its form without any answer being given first.
    ASSERT_TRUE(frame->forward(2010));
    ASSERT_TRUE(h.waitFor([&] { return atFormB == QList<int>{2010}; }));

    // A's browse is active but waits: the event goes to the window A works in, the form,
    // which holds it while its question is open.
    frame->mdiArea()->setActiveSubWindow(browse->subWindow());
    // The callee is kept on top of its waiting caller.
    EXPECT_TRUE(
        h.waitFor([&] { return frame->mdiArea()->activeSubWindow() == form->subWindow(); }));
    EXPECT_EQ(frame->activeWindow(), form);
    ASSERT_TRUE(frame->forward(2008));
    // Lets an event that was not held reach its window; without this the empty list below would
    // prove nothing.
    ASSERT_TRUE(h.delivered());
    EXPECT_TRUE(atForm.isEmpty());
    ASSERT_TRUE(h.answer(win::Button::No));
    ASSERT_TRUE(h.waitFor([&] { return atForm == QList<int>{2008}; }));
    EXPECT_TRUE(atBrowse.isEmpty());
}

// The chain unwinds from the inside: the question ends with NoAnswer, formAsking goes on to count
// its closing and returns, and then browseA does the same. Counts of exactly 1 show that no level
// is skipped or ended twice.
TEST_F(ModalityTest, ClosingAWaitingWindowEndsItsChainOnce)
{
    rt::Context &a = h.start([this] { return browseA(&browseRunA, &formRunA, &question); });
    ASSERT_TRUE(h.messageBox());
    auto *browse = h.find<win::Window>("PesquisaA");
    browse->subWindow()->close(); // the user closes the waiting browse's MDI child
    ASSERT_TRUE(h.waitFor([&] { return !Contexts::isRunning(&a); }));
    EXPECT_EQ(question, win::NoAnswer);
    EXPECT_EQ(formRunA.closings, 1);
    EXPECT_EQ(browseRunA.closings, 1);
    EXPECT_EQ(h.messageBox(0), nullptr);
}

TEST_F(ModalityTest, ClosingTheFrameEndsEveryWaitingChain)
{
    rt::Context &a = h.start([this] { return browseA(&browseRunA, &formRunA, &question); });
    h.start([this]() -> QCoro::Task<> {
        win::ProcedureScope scope(QStringLiteral("PesquisaB"));
        TestForm browse(QStringLiteral("PesquisaB"));
        win::openAsChild(browse);
        answerB = co_await win::call(1, formProcedure, QStringLiteral("FormB"), true, &formRunB);
        co_await browse.closed();
        ++browseRunB.closings;
    });
    ASSERT_TRUE(h.messageBox() && h.find("FormB"));
    // Four windows and a question are open, but a called procedure runs in its caller's context,
    // so just two contexts count.
    EXPECT_EQ(Contexts::running(), 2);

    frame->close();
    ASSERT_TRUE(h.waitFor([&] { return frame->isClosed(); }));
    // The frame may report itself closed only after the chains have ended, so these checks follow
    // without another wait.
    EXPECT_EQ(Contexts::running(), 0);
    EXPECT_FALSE(Contexts::isRunning(&a));
    EXPECT_EQ(formRunA.closings, 1);
    EXPECT_EQ(browseRunA.closings, 1);
    EXPECT_EQ(formRunB.closings, 1);
    EXPECT_EQ(browseRunB.closings, 1);
    // A form closed along with the frame answers its caller with 2, as a cancelled one does.
    EXPECT_EQ(answerB, 2);
}

TEST_F(ModalityTest, WaitingHoldsTimerTicksAndPostedEvents)
{
    rt::Context &context = h.start([this] { return process(&run); });
    // The timer must be seen running first, or the standstill during the question would prove
    // nothing.
    ASSERT_TRUE(h.waitFor([&] { return run.slices >= 3; }));
    ASSERT_TRUE(h.click("?Cancel"));
    ASSERT_TRUE(h.messageBox());
    // Posted to the context: the progress window takes it, not the question.
    ASSERT_TRUE(win::Window::postTo(context, 1023));

    // Read once the box is up, because ticks still count until then.
    const int slicesWhileAsking = run.slices;
    h.settle(100);
    EXPECT_EQ(run.slices, slicesWhileAsking);
    EXPECT_TRUE(run.events.isEmpty());

    ASSERT_TRUE(h.answer(2)); // "&Não": go on
    // One held tick let through would not be enough: from 5 slices the count has to reach 8, so
    // the timer is really running again.
    ASSERT_TRUE(h.waitFor([&] { return run.slices > slicesWhileAsking + 2; }));
    // The event posted during the question was kept and delivered once, not dropped.
    EXPECT_EQ(run.events, QList<int>{1023});

    // The second round answers 1, which closes the progress window, and that in turn lets
    // process() finish.
    ASSERT_TRUE(h.click("?Cancel"));
    ASSERT_TRUE(h.answer(1));
    ASSERT_TRUE(h.waitFor([&] { return run.done; }));
}

} // namespace
