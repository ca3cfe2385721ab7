/*
 * Checks how one procedure calls another through win::call, and which state each context keeps to
 * itself. The fixture starts browse-like callers, each in its own context; a caller awaits a form,
 * stores its answer in the fixture and then stays open until its own window closes. Around this
 * the tests check the request and response globals, the procedure queue and the file use counters,
 * mostly with two contexts side by side to show that neither disturbs the other. The last test
 * covers a coroutine that wakes up outside its context and has to be brought back.
 */
#include "TestForm.h"
#include "WindowHarness.h"
#include "platform/rt/Context.h"
#include "platform/rt/UseCounter.h"
#include "platform/win/ProcedureScope.h"

#include <QCoro/QCoroTimer>
#include <QLineEdit>
#include <QMap>
#include <QTimer>
#include <gtest/gtest.h>

using win::Contexts;

namespace procedure_test {

// Stands in for the file layer: counts the real opens and closes of each context.
struct FileStandIn
{
    // Keyed by context id, so the counts can still be read after a context has ended; value()
    // gives 0 for an id that was never entered.
    QMap<int, int> opens, closes;
    int openNow(rt::Context &context) const
    {
        return opens.value(context.id()) - closes.value(context.id());
    }
};

class ProcedureTest : public ::testing::Test
{
protected:
    // A browse-like caller: opens its window, calls the form at once with a request,
    // keeps the answer and stays open until its window is closed.
    win::Procedure browseCallingForm(QString browse, QString form, FormRun *formRun,
                                     std::optional<int> *answer)
    {
        // Everything is captured by copy because the procedure runs on after this function has
        // returned. The two pointers must stay valid until it ends, which the order of the members
        // below provides for.
        return [=]() -> QCoro::Task<> {
            win::ProcedureScope scope(browse);
            win::Window window;
            window.setObjectName(browse);
            window.open();
            // Done before the call, so the caller's name stands ahead of its form's in the queue.
            scope.enqueue();
            *answer = co_await win::call(2, formProcedure, form, false, formRun);
            co_await window.closed();
        };
    }

    FormRun formA, formB;
    FileStandIn files;
    std::optional<int> answerA, answerB;
    WindowHarness h; // last: closes everything before the state above goes
};

TEST_F(ProcedureTest, TwoContextsWaitingOnFormsFinishInAnyOrder)
{
    rt::Context &a = h.start(browseCallingForm("PesquisaA", "FormA", &formA, &answerA));
    rt::Context &b = h.start(browseCallingForm("PesquisaB", "FormB", &formB, &answerB));
    auto *formWindowA = h.find("FormA");
    auto *formWindowB = h.find("FormB");
    ASSERT_TRUE(formWindowA && formWindowB);

    // The second context's form is finished first.
    ASSERT_TRUE(h.type(h.findIn(formWindowB, "?NOME"), "segundo"));
    ASSERT_TRUE(h.click(h.findIn(formWindowB, "?OK")));
    ASSERT_TRUE(h.waitFor([&] { return answerB.has_value(); }));
    EXPECT_EQ(*answerB, 1);
    EXPECT_EQ(formB.typed, "segundo");
    // The context started second has its answer while the first still waits: the order of starting
    // does not bind the order of finishing.
    EXPECT_FALSE(answerA.has_value());

    ASSERT_TRUE(h.click(h.findIn(formWindowA, "?Cancelar")));
    ASSERT_TRUE(h.waitFor([&] { return answerA.has_value(); }));
    EXPECT_EQ(*answerA, 2);
    EXPECT_EQ(formA.closings, 1);
    EXPECT_EQ(formB.closings, 1);
    // Both forms are gone, but each browse still awaits the closing of its own window, so both
    // contexts run on.
    EXPECT_TRUE(Contexts::isRunning(&a) && Contexts::isRunning(&b));
    ASSERT_TRUE(h.closeAll());
}

// What the callee finds on entry. The -1 marks a value never written, so a callee that did not run
// cannot pass for one that read 0.
struct Seen
{
    int request = -1, solicitacao = -1, resposta = -1;
};

// A named function, not a lambda: the coroutine frame of the call keeps it.
QCoro::Task<> callee(Seen *seen, rt::Context *context, int setResponse)
{
    // The scope comes before the globals are read: by then the request is held in request(), and
    // both globals must already be 0.
    win::ProcedureScope scope("Callee");
    *seen = {scope.request(), context->solicitacao, context->resposta};
    if (setResponse >= 0)
        scope.response = setResponse;
    co_return;
}

TEST_F(ProcedureTest, CalleeTakesTheRequestClearsTheGlobalsAndAnswers)
{
    struct Case
    {
        int setResponse; // what the callee leaves as its answer; -1: leaves the default
        int expected;
    };
    // Only an explicit 1 comes back as 1. An untouched response gives 2, and a 0 is turned into 2
    // as well.
    const Case cases[] = {{-1, 2}, {1, 1}, {0, 2}, {2, 2}};
    for (const Case &c : cases) {
        Seen seen;
        std::optional<int> answer;
        const int respostaAfter =
            h.result([&]() -> QCoro::Task<int> {
                 rt::Context &context = rt::Context::current();
                 context.resposta = 7; // left over from an earlier call
                 answer = co_await win::call(4, callee, &seen, &context, c.setResponse);
                 // The callee's answer has replaced the 7 set above; in the case {0, 2}, for
                 // example, this returns 2.
                 co_return context.resposta;
             }())
                .value_or(-1);
        EXPECT_EQ(seen.request, 4);
        EXPECT_EQ(seen.solicitacao, 0);
        EXPECT_EQ(seen.resposta, 0);
        EXPECT_EQ(answer, c.expected) << "response " << c.setResponse;
        EXPECT_EQ(respostaAfter, c.expected);
    }
}

// No button is pressed here. Closing the window itself ends the form's procedure, and the caller
// gets 2, the same as for "?Cancelar".
TEST_F(ProcedureTest, ClosingTheCalleesWindowAnswersCancelled)
{
    rt::Context &a = h.start(browseCallingForm("PesquisaA", "FormA", &formA, &answerA));
    auto *form = h.find<win::Window>("FormA");
    ASSERT_TRUE(form);
    EXPECT_EQ(a.resposta, 0); // the callee cleared it
    form->close();
    ASSERT_TRUE(h.waitFor([&] { return answerA.has_value(); }));
    EXPECT_EQ(*answerA, 2);
    EXPECT_EQ(formA.closings, 1);
}

TEST_F(ProcedureTest, ProcedureQueueKeepsOpeningOrderPerContext)
{
    rt::Context &a =
        h.start(browseCallingForm("PesquisaProdutosForne", "CadastraProdutos", &formA, &answerA));
    rt::Context &b =
        h.start(browseCallingForm("PesquisaGrupos", "CadastraGrupos", &formB, &answerB));
    ASSERT_TRUE(h.find("CadastraProdutos") && h.find("CadastraGrupos"));

    // The queue keeps the first 14 characters of a name: "PesquisaProdutosForne" has 21 and is cut
    // to "PesquisaProdut", while "PesquisaGrupos" has exactly 14 and stays whole.
    EXPECT_EQ(a.procedureQueue(), QStringList({"PesquisaProdut", "CadastraProdut"}));
    EXPECT_EQ(b.procedureQueue(), QStringList({"PesquisaGrupos", "CadastraGrupos"}));

    ASSERT_TRUE(h.click(h.findIn(h.find("CadastraProdutos"), "?OK")));
    ASSERT_TRUE(h.waitFor([&] { return answerA.has_value(); }));
    // A finished procedure takes its own name out; its caller's entry remains and the other
    // context's queue is unchanged.
    EXPECT_EQ(a.procedureQueue(), QStringList({"PesquisaProdut"}));
    EXPECT_EQ(b.procedureQueue().size(), 2);

    h.find<win::Window>("PesquisaProdutosForne")->close();
    ASSERT_TRUE(h.waitFor([&] { return !Contexts::isRunning(&a); }));
    EXPECT_EQ(b.procedureQueue().size(), 2);
}

// Only the first acquire in a context and the last release return true, and just those count as a
// real open and close. With callForm the counter goes 1 (open), 2 for the form, 1 when the form
// ends, then 0 (close).
QCoro::Task<> useFile(FileStandIn *files, QString name, bool callForm)
{
    rt::Context &context = rt::Context::current();
    win::ProcedureScope scope(name);
    if (rt::UseCounter::current().acquire("PRODUTO"))
        ++files->opens[context.id()];
    win::Window window;
    window.setObjectName(name);
    window.open();
    // Runs this same procedure again in the same context; passing false stops the recursion after
    // one level.
    if (callForm)
        co_await win::call(1, useFile, files, name + "Form", false);
    co_await window.closed();
    // The lower-case name must reach the counter raised as "PRODUTO", so the case of a name makes
    // no difference.
    if (rt::UseCounter::current().release("produto"))
        ++files->closes[context.id()];
}

TEST_F(ProcedureTest, FileUseCountersArePerContext)
{
    rt::Context &a = h.start([this] { return useFile(&files, "BrowseA", true); });
    rt::Context &b = h.start([this] { return useFile(&files, "BrowseB", false); });
    ASSERT_TRUE(h.find("BrowseAForm") && h.find("BrowseB"));

    // The browse and its form share one open file; the other context has its own.
    EXPECT_EQ(files.opens.value(a.id()), 1);
    EXPECT_EQ(rt::UseCounter::of(a).count("PRODUTO"), 2);
    EXPECT_EQ(files.opens.value(b.id()), 1);
    EXPECT_EQ(rt::UseCounter::of(b).count("PRODUTO"), 1);

    // Copied while both contexts run, since closeAll() ends them before the ids are used for the
    // last counts.
    const int idA = a.id(), idB = b.id();
    h.find<win::Window>("BrowseAForm")->close();
    ASSERT_TRUE(h.waitFor([&] { return rt::UseCounter::of(a).count("PRODUTO") == 1; }));
    EXPECT_EQ(files.closes.value(idA), 0); // still used by the browse
    ASSERT_TRUE(h.closeAll());
    EXPECT_EQ(files.closes.value(idA), 1);
    EXPECT_EQ(files.closes.value(idB), 1);
}

// A refused release leaves the count at 0 instead of -1; otherwise the next acquire would not
// count as the first use. The count then goes 1, 2, 1, 0, and one more release is refused again.
TEST(UseCounter, UnmatchedReleaseClosesNothing)
{
    rt::UseCounter counter;
    EXPECT_FALSE(counter.release("PRODUTO"));
    EXPECT_TRUE(counter.acquire("PRODUTO"));
    EXPECT_FALSE(counter.acquire("Produto"));
    EXPECT_FALSE(counter.release("PRODUTO"));
    EXPECT_TRUE(counter.release("PRODUTO"));
    EXPECT_FALSE(counter.release("PRODUTO"));
    EXPECT_EQ(counter.count("PRODUTO"), 0);
}

} // namespace procedure_test

namespace {

TEST(ReturnTo, BringsTheContextBackAfterAForeignAwait)
{
    WindowHarness h;
    auto seen = std::make_shared<QList<int>>();
    rt::Context &context = h.start([seen]() -> QCoro::Task<> {
        rt::Context &mine = rt::Context::current();
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(1);
        co_await timer; // resumes from the timer, outside any context
        seen->append(rt::Context::current().id());
        // Without this step the rest of the coroutine would go on under a context other than its
        // own, as the id recorded just before shows.
        co_await win::returnTo(mine);
        seen->append(rt::Context::current().id());
    });
    // Taken before the wait, because the procedure ends right after its second entry and the
    // context may be gone by then.
    const int id = context.id();
    ASSERT_TRUE(h.waitFor([&] { return seen->size() == 2; }));
    EXPECT_NE(seen->at(0), id);
    EXPECT_EQ(seen->at(1), id);
}

} // namespace
