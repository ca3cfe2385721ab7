#pragma once

#include "Patience.h"
#include "platform/win/Contexts.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Procedure.h"
#include "platform/win/Window.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <stdexcept>

// Drives procedures and their windows in window tests. Every wait has a time-out, so
// a test fails instead of hanging. On destruction it closes whatever is still open,
// waits for the procedures to end and removes the hooks a test installed.
class QTabWidget;

class WindowHarness
{
public:
    // What must happen: minutes (see Patience.h). What must not happen is checked with
    // a short explicit time.
    static constexpr int timeout = testing_patience::limit;

    // A wait for what must happen (its limit `timeout`) that ran out: thrown through the
    // test's body, so the test ends there, failed, naming the line that waited, instead
    // of running on through waits that can no longer succeed.
    class WaitFailed : public std::runtime_error
    {
        using std::runtime_error::runtime_error;
    };

    // `patience`: the limit of what must happen (a self-test of the harness shortens it).
    explicit WindowHarness(int patience = timeout) : m_patience(patience) {}
    // A test that failed a wait and whose windows will not close within a minute stops
    // the test program: the tests after it would run among its leftovers.
    ~WindowHarness();
    WindowHarness(const WindowHarness &) = delete;
    WindowHarness &operator=(const WindowHarness &) = delete;

    // Starts a procedure on a new context, as the frame's menu does.
    rt::Context &start(win::Procedure procedure);

    // Processes events until the condition holds; false after a short explicit limit
    // (what must not happen), WaitFailed after `timeout` (what must happen).
    bool waitFor(const std::function<bool()> &condition, int milliseconds = timeout,
                 std::source_location where = std::source_location::current());
    // Lets the event loop run for a while (to see that something does not happen).
    void settle(int milliseconds = 100);
    // Every event posted before this call has been delivered (a window's posted event, a
    // queued call): what such an event does at once is done, so a check that it changed
    // nothing reads a known point, however busy the machine.
    bool delivered(int milliseconds = timeout,
                   std::source_location where = std::source_location::current());

    // A shown widget with this object name (the control names the windows declare, such as
    // "?OK"), in the window opened last when there are several; waits for it to appear.
    template <class T = QWidget>
    T *find(const QString &name, int milliseconds = timeout,
            std::source_location where = std::source_location::current())
    {
        T *found = nullptr;
        waitFor([&] { return (found = qobject_cast<T *>(visibleWidget(name, nullptr))); },
                milliseconds, where);
        return found;
    }
    // No widget of this name is left, shown or hidden: the window that held it has ended,
    // so whatever its procedure answers has reached its caller.
    static bool gone(const QString &name);
    // What an answer a test keeps holds until the procedure has handed it back.
    static constexpr int unanswered = -1;
    // The procedure of a window (a form, a browse) has ended. A window hides before its
    // procedure returns, and the procedure may still write after that (a primed record
    // taken out on a cancel): an answer or a file read as soon as the window hides may
    // not be the procedure's last word, as a loaded machine shows.
    // By name: no window of this name is left and, when the test keeps its answer,
    // `*answer` has left `unanswered`.
    bool ended(const QString &window, const int *answer = nullptr, int milliseconds = timeout,
               std::source_location where = std::source_location::current());
    // Started by the test on a context of its own: that context has ended, its windows
    // gone and whatever the test's procedure keeps handed back.
    bool ended(const rt::Context &context, int milliseconds = timeout,
               std::source_location where = std::source_location::current());
    // The same, among the children of one window only.
    template <class T = QWidget> T *findIn(QWidget *root, const QString &name)
    {
        return qobject_cast<T *>(visibleWidget(name, root));
    }

    // Typing and clicking as a user: a disabled control takes neither.
    bool type(QWidget *control, const QString &text);
    bool type(const QString &control, const QString &text,
              std::source_location where = std::source_location::current());
    bool click(QWidget *control);
    bool click(const QString &control,
               std::source_location where = std::source_location::current());
    // A click on a sheet's tab: the clerk turning its page.
    bool clickTab(QTabWidget *sheet, int tab);
    // The clerk turns to the tab and clicks into `control` on it: true once it has the focus.
    bool clickInto(QTabWidget *sheet, int tab, QWidget *control,
                   std::source_location where = std::source_location::current());
    // Ctrl+Shift and the letter on a control, its window active and the control focused
    // (the audit trail's keys); false when the window did not become active.
    bool ctrlShiftKey(QWidget *control, Qt::Key letter);

    // The message box shown last, waiting for one to open.
    win::MessageBox *messageBox(int milliseconds = timeout,
                                std::source_location where = std::source_location::current());
    // The message box a context is asking, waiting for it to open.
    win::MessageBox *messageBox(rt::Context &context, int milliseconds = timeout,
                                std::source_location where = std::source_location::current());
    // Presses the button with this answer (a code, or a position for captions).
    bool answer(int answer, int milliseconds = timeout,
                std::source_location where = std::source_location::current());
    bool answer(rt::Context &context, int answer, int milliseconds = timeout,
                std::source_location where = std::source_location::current());
    bool press(win::MessageBox *box, int answer);

    // Waits for a coroutine's result.
    template <class T>
    std::optional<T> result(QCoro::Task<T> task, int milliseconds = timeout,
                            std::source_location where = std::source_location::current())
    {
        auto state = std::make_shared<std::optional<T>>();
        collect(std::move(task), state);
        waitFor([&] { return state->has_value(); }, milliseconds, where);
        return *state;
    }
    bool finish(QCoro::Task<> task, int milliseconds = timeout,
                std::source_location where = std::source_location::current());

    // Closes every started context and every window of the first context, and waits;
    // false when they have not closed (it never ends the test: it is the clean-up).
    bool closeAll(int milliseconds = timeout);

private:
    // Events processed until the condition holds or `milliseconds` have passed.
    static bool waitUntil(const std::function<bool()> &condition, int milliseconds);
    // The end of the test whose wait for what must happen ran out.
    [[noreturn]] void failed(const std::source_location &where, int milliseconds);
    bool finished(QCoro::Task<> task, int milliseconds);

    int m_patience;
    bool m_failed = false;

    static QWidget *visibleWidget(const QString &name, QWidget *root);
    template <class T>
    static QCoro::Task<> collect(QCoro::Task<T> task, std::shared_ptr<std::optional<T>> state)
    {
        *state = co_await task;
    }
};
