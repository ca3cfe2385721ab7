#pragma once

#include "Latch.h"
#include "platform/rt/Context.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoro/QCoroTask>
#include <QList>
#include <QMdiSubWindow>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <type_traits>

class QMdiArea;
class QPushButton;

namespace win {

// A window of a procedure. It belongs to the context that is current when it is
// created, goes on top of that context's window stack when it opens, and waits
// (disabled, timer and posted events held) while a later window of its context is
// open. Handlers run with its context current and may be coroutines; the window
// counts as closed for closed() only after its running handlers have ended.
class Window : public QWidget
{
    Q_OBJECT

public:
    explicit Window(QWidget *parent = nullptr);
    ~Window() override;

    rt::Context &context() const { return *m_context; }

    // Shows the window, as an MDI child of area when one is given. In a closing
    // context the window closes at once without showing.
    void open(QMdiArea *area = nullptr);
    bool isOpen() const { return m_state == State::Open; }
    // A close is asked and still being decided (the window asks first, a turn later).
    virtual bool isClosing() const { return false; }
    bool isClosed() const { return m_state == State::Closed; }
    bool isWaiting() const { return m_waiting; }
    quint64 openingOrder() const { return m_openingOrder; } // later openings are higher

    // co_await window.closed(): resumes once the window is closed and idle.
    Latch::Awaiter closed() { return m_finished.wait(); }

    // Queues an event for this window, from any context; it arrives as posted()
    // in order, only while the window is open and not waiting.
    void post(int event);

    // A repeating tick (timer()) while the window is open and not waiting; 0 stops.
    void setTimer(int milliseconds);
    int timerInterval() const { return m_interval; }

    // Runs fn with this window's context current. fn may return QCoro::Task<>.
    template <class Fn> void run(Fn fn)
    {
        rt::ContextScope scope(*m_context);
        if constexpr (std::is_void_v<std::invoke_result_t<Fn &>>)
            fn();
        else
            startHandler(std::function<QCoro::Task<>()>(std::move(fn)));
    }

    // Connects a signal to a handler that runs as run() does. A button's click (by the
    // mouse, its letter or Enter), an action's trigger (a menu command) and a shortcut (an
    // F-key) are actions of the window: the entry being typed in is taken first
    // (takeEntry), and a refusal stops the action there.
    template <class Sender, class Signal, class Fn>
    QMetaObject::Connection on(Sender *sender, Signal signal, Fn fn)
    {
        if (startsAction(sender, signal))
            return connect(sender, signal, this, [this, sender, fn]() { runAction(sender, fn); });
        return connect(sender, signal, this, [this, fn]() { run(fn); });
    }
    // Runs a handler as run() does when the clerk leaves an entry of this window: Enter, or
    // the keyboard going to another of its controls; never for a menu, a pop-up or another
    // window taking the keyboard (EntryLeaving.h). The same handler takes the entry before
    // an action: returning false (a bool, or QCoro::Task<bool>) says it refused the text.
    template <class Fn> void onLeaving(QWidget *entry, Fn fn)
    {
        using Result = std::invoke_result_t<Fn &>;
        if constexpr (std::is_same_v<Result, QCoro::Task<bool>>)
            checkOnLeaving(entry, std::move(fn));
        else
            checkOnLeaving(entry, [fn]() { return outcome(std::function<Result()>(fn)); });
    }
    // Before an action of this window: the entry that holds the keyboard here has its
    // check run now (what it holds is checked and stored); false when it refused the text,
    // and the action then does nothing more. `by`: the control that starts the action; a
    // lookup's "..." of that entry itself (setLookupOf) leaves the typed text to its own
    // handler.
    QCoro::Task<bool> takeEntry(const QObject *by = nullptr);
    // Whether an action started by `by` now has an entry to take first.
    bool holdsEntry(const QObject *by = nullptr) const;
    // `button` is the "..." of `entry`'s lookup.
    static void setLookupOf(QAbstractButton *button, QWidget *entry);
    // Whether `button` is the "..." of an entry's lookup.
    static bool isLookupButton(const QAbstractButton *button);
    // Posts `event` as an action of the window (the frame's toolbar): the entry is taken
    // first, and a refusal drops the event.
    void postAction(int event);

    void bringToFront();
    QMdiSubWindow *subWindow() const { return m_sub; }

    // Enter acts as Tab here (the profile's option, or the window's own wish): the
    // control with the focus decides what Enter does, and a browse's list ignores
    // Insert and Delete.
    void setEnterIsTab(bool on) { m_enterIsTab = on; }
    bool enterIsTab() const { return m_enterIsTab; }

    // Keys as in a dialog: Enter that no control takes presses the window's default
    // button, Escape presses `cancel` (when given). Without them, Enter still presses a
    // button drawn as the default in a dialog of the framework (unless Enter acts as
    // Tab); a procedure's window says what Enter does itself (setEnterPressesDefault).
    void setEnterPressesDefault(bool on) { m_enterPressesDefault = on; }
    void setDialogKeys(QPushButton *cancel = nullptr);

    // The window that holds a widget (the widget itself when it is one), or nullptr.
    static Window *containing(QWidget *widget);
    // The window a context is working in (the last one it opened), or nullptr.
    static Window *topOf(rt::Context &context);
    // Posts to the window that takes a context's events: the last one it opened,
    // message boxes aside (the window under a question holds the event until the
    // question is answered). False when the context has no such window.
    static bool postTo(rt::Context &context, int event);
    virtual bool takesPostedEvents() const { return true; }

    // A window left only through its own buttons: the frame's close key and the window
    // manager's close (its title bar, Alt+F4) do nothing there.
    void takeCloseCommandAway() { m_closeCommand = false; }
    bool hasCloseCommand() const { return m_closeCommand; }

    // The window acts on what its entries hold: an OK that stores, a search or a print
    // that runs (the entry history keeps those values, and no text typed on the way).
    void act() { emit acting(); }

signals:
    void posted(int event);
    void timer();
    void acting();

protected:
    void closeEvent(QCloseEvent *event) override;
    // A close from the window system while the window has no Close command.
    bool refusesClose(const QCloseEvent &event) const;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // How waiting shows: by default the whole window is disabled.
    virtual void applyWaiting(bool waiting);

private:
    friend class WindowStack;
    enum class State
    {
        New,
        Open,
        Closed
    };

    void setWaiting(bool waiting);
    void checkOnLeaving(QWidget *entry, std::function<QCoro::Task<bool>()> check);
    static QCoro::Task<bool> outcome(std::function<void()> check);
    static QCoro::Task<bool> outcome(std::function<bool()> check);
    static QCoro::Task<bool> outcome(std::function<QCoro::Task<>()> check);
    template <class Sender, class Signal> static bool startsAction(Sender *, Signal signal)
    {
        if constexpr (std::is_base_of_v<QAbstractButton, Sender> &&
                      std::is_same_v<Signal, void (QAbstractButton::*)(bool)>)
            return signal == &QAbstractButton::clicked;
        else if constexpr (std::is_base_of_v<QAction, Sender> &&
                           std::is_same_v<Signal, void (QAction::*)(bool)>)
            return signal == &QAction::triggered;
        else if constexpr (std::is_base_of_v<QShortcut, Sender> &&
                           std::is_same_v<Signal, void (QShortcut::*)()>)
            return signal == &QShortcut::activated;
        else
            return false;
    }
    template <class Fn> void runAction(const QObject *by, Fn fn)
    {
        if (!holdsEntry(by)) {
            run(fn);
            return;
        }
        const QPointer<const QObject> sender = by;
        run([this, sender, fn]() -> QCoro::Task<> {
            const bool taken = co_await takeEntry(sender);
            if (taken)
                run(fn);
        });
    }
    QWidget *focusInside() const;
    void restoreFocus();
    QPushButton *dialogKeyButton(int key) const;
    bool hasDefaultButton() const;
    void raiseCallees();
    void finishClose();
    void closeChildFrame();
    void handKeyboardBack(Window *below);
    void startHandler(std::function<QCoro::Task<>()> handler);
    static QCoro::Task<> track(QPointer<Window> window, std::function<QCoro::Task<>()> handler,
                               bool streamed);
    void handlerEnded();
    void maybeFinish();
    void restartTimer();
    void scheduleDelivery();
    void deliver();

    rt::Context *m_context;
    State m_state = State::New;
    bool m_waiting = false;
    bool m_enterIsTab = false;
    bool m_enterPressesDefault = true;
    bool m_deliveryScheduled = false;
    int m_handlers = 0;
    int m_interval = 0;
    quint64 m_openingOrder = 0;
    QTimer m_timer;
    QList<int> m_pending;
    QPointer<QMdiSubWindow> m_sub;
    Latch m_finished;
    bool m_dialogKeys = false;
    bool m_closeCommand = true;
    QPointer<QPushButton> m_escapeButton;
    QPointer<QWidget> m_focusBeforeWaiting;
};

} // namespace win
