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

// Drives procedures and their windows in window tests. Every wait has a time-out, so
// a test fails instead of hanging. On destruction it closes whatever is still open,
// waits for the procedures to end and removes the hooks a test installed.
class WindowHarness
{
public:
    // What must happen: minutes (see Patience.h). What must not happen is checked with
    // a short explicit time.
    static constexpr int timeout = testing_patience::limit;

    WindowHarness() = default;
    ~WindowHarness();
    WindowHarness(const WindowHarness &) = delete;
    WindowHarness &operator=(const WindowHarness &) = delete;

    // Starts a procedure on a new context, as the frame's menu does.
    rt::Context &start(win::Procedure procedure);

    // Processes events until the condition holds; false after the time-out.
    bool waitFor(const std::function<bool()> &condition, int milliseconds = timeout);
    // Lets the event loop run for a while (to see that something does not happen).
    void settle(int milliseconds = 100);
    // Every event posted before this call has been delivered (a window's posted event, a
    // queued call): what such an event does at once is done, so a check that it changed
    // nothing reads a known point, however busy the machine.
    bool delivered(int milliseconds = timeout);

    // A shown widget with this object name (the control names the windows declare, such as
    // "?OK"), in the window opened last when there are several; waits for it to appear.
    template <class T = QWidget> T *find(const QString &name, int milliseconds = timeout)
    {
        T *found = nullptr;
        waitFor([&] { return (found = qobject_cast<T *>(visibleWidget(name, nullptr))); },
                milliseconds);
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
    bool ended(const QString &window, const int *answer = nullptr, int milliseconds = timeout);
    // Started by the test on a context of its own: that context has ended, its windows
    // gone and whatever the test's procedure keeps handed back.
    bool ended(const rt::Context &context, int milliseconds = timeout);
    // The same, among the children of one window only.
    template <class T = QWidget> T *findIn(QWidget *root, const QString &name)
    {
        return qobject_cast<T *>(visibleWidget(name, root));
    }

    // Typing and clicking as a user: a disabled control takes neither.
    bool type(QWidget *control, const QString &text);
    bool type(const QString &control, const QString &text);
    bool click(QWidget *control);
    bool click(const QString &control);
    // Ctrl+Shift and the letter on a control, its window active and the control focused
    // (the audit trail's keys); false when the window did not become active.
    bool ctrlShiftKey(QWidget *control, Qt::Key letter);

    // The message box shown last, waiting for one to open.
    win::MessageBox *messageBox(int milliseconds = timeout);
    // The message box a context is asking, waiting for it to open.
    win::MessageBox *messageBox(rt::Context &context, int milliseconds = timeout);
    // Presses the button with this answer (a code, or a position for captions).
    bool answer(int answer, int milliseconds = timeout);
    bool answer(rt::Context &context, int answer, int milliseconds = timeout);
    bool press(win::MessageBox *box, int answer);

    // Waits for a coroutine's result.
    template <class T> std::optional<T> result(QCoro::Task<T> task, int milliseconds = timeout)
    {
        auto state = std::make_shared<std::optional<T>>();
        collect(std::move(task), state);
        waitFor([&] { return state->has_value(); }, milliseconds);
        return *state;
    }
    bool finish(QCoro::Task<> task, int milliseconds = timeout);

    // Closes every started context and every window of the first context, and waits.
    bool closeAll(int milliseconds = timeout);

private:
    static QWidget *visibleWidget(const QString &name, QWidget *root);
    template <class T>
    static QCoro::Task<> collect(QCoro::Task<T> task, std::shared_ptr<std::optional<T>> state)
    {
        *state = co_await task;
    }
};
