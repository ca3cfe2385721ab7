#include "platform/win/KeyStream.h"

#include "platform/win/Contexts.h"
#include "platform/win/TabStops.h"
#include "platform/win/Window.h"
#include "platform/win/WindowLetters.h"
#include "platform/win/WindowStack.h"

#include "platform/rt/Context.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHash>
#include <QKeyEvent>
#include <QKeySequence>
#include <QList>
#include <QLoggingCategory>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QShortcutEvent>
#include <QTimer>
#include <QWindow>
#include <QtDebug>
#include <algorithm>
#include <memory>
#include <optional>

namespace win {

Q_LOGGING_CATEGORY(keyTrace, "trev.keys", QtWarningMsg)

namespace {

// A window that has not taken the keyboard keyboardPatience after its action is done gets
// the keys all the same (a window manager that does not activate it); keys held
// actionPatience behind an action that shows no end (a handler waiting on something that
// is no window) go on all the same: the keyboard never freezes.
KeyStream::Limits streamLimits;
constexpr int pollInterval = 5;

bool inside(const QWidget *outer, const QWidget *widget)
{
    return widget && outer && (widget == outer || outer->isAncestorOf(widget));
}

// The top-level widget shown in a window of the window system.
QWidget *widgetOf(const QWindow *window)
{
    if (!window)
        return nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->windowHandle() == window)
            return top;
    return nullptr;
}

QString describe(const QKeyEvent &key)
{
    QString text = QKeySequence(key.modifiers() | Qt::Key(key.key())).toString();
    if (key.type() == QEvent::KeyRelease)
        text += " up";
    return text;
}

QString describe(const QMouseEvent &mouse)
{
    static const QHash<int, QString> kinds{{QEvent::MouseButtonPress, "press"},
                                           {QEvent::MouseButtonRelease, "release"},
                                           {QEvent::MouseMove, "drag"}};
    return "click " + kinds.value(mouse.type()) + " at " +
           QString("%1,%2").arg(mouse.position().x()).arg(mouse.position().y());
}

QString describe(const QObject *object)
{
    if (!object)
        return "nothing";
    if (const auto *window = qobject_cast<const QWindow *>(object)) {
        // The frame's children share its window: the control with the keyboard tells.
        if (QWidget *top = widgetOf(window); top && top->focusWidget())
            return describe(top->focusWidget());
        return "window \"" + window->title() + '"';
    }
    QString text = object->metaObject()->className();
    if (!object->objectName().isEmpty())
        text += ' ' + object->objectName();
    if (const auto *widget = qobject_cast<const QWidget *>(object)) {
        const Window *window = Window::containing(const_cast<QWidget *>(widget));
        text += " in \"" + (window ? window->windowTitle() : widget->window()->windowTitle()) + '"';
    }
    return text;
}

// A window going away: hidden, or a window of the program closed or deciding its close.
bool going(const QWindow *window)
{
    if (!window || !window->isVisible())
        return true;
    const auto *win = qobject_cast<const Window *>(widgetOf(window));
    return win && (win->isClosed() || win->isClosing());
}

// Where a window not holding the keyboard takes keys: its focused control, else its
// default button, else its first control that Tab reaches.
QWidget *keyTarget(QWidget &window)
{
    if (QWidget *focused = window.focusWidget(); inside(&window, focused))
        return focused;
    QWidget *found = nullptr;
    for (QPushButton *button : window.findChildren<QPushButton *>())
        if (button->isDefault() && isTabStop(button, &window))
            found = button;
    if (!found)
        found = nextTabStop(&window, &window);
    if (!found)
        return &window;
    found->setFocus(Qt::OtherFocusReason);
    return found;
}

// The widget's window holds the keyboard: it is the active window, or the window system
// sends the keys to it already (the key waiting reached it).
bool holdsKeyboard(QWidget &widget, const QWindow *reached)
{
    if (QApplication::activePopupWidget())
        return true; // a menu or a list popped up takes the keys
    const QWindow *own = widget.window()->windowHandle();
    const QWindow *focused = QGuiApplication::focusWindow();
    if (!own || (own != focused && own != reached))
        return false;
    if (auto *window = qobject_cast<Window *>(&widget); window && window->subWindow())
        return inside(window->subWindow(), window->window()->focusWidget());
    return true;
}

class Stream : public QObject
{
public:
    static Stream &instance()
    {
        static auto *stream = [] {
            auto *created = new Stream;
            qApp->installEventFilter(created);
            return created;
        }();
        return *stream;
    }

    bool inTurn() const { return m_turnOpen || m_depth > 0; }

    KeyStream::Counts counts() const
    {
        KeyStream::Counts counts = m_counts;
        counts.held = int(m_held.size());
        return counts;
    }
    void resetCounts() { m_counts = {}; }

    void act(rt::Context &context)
    {
        m_acting.insert(&context);
        ++m_activity;
    }

    bool handlerBegins(Window &window)
    {
        if (!inTurn() && !m_acting.contains(&window.context()))
            return false;
        act(window.context());
        ++m_handlers[&window];
        return true;
    }

    void handlerEnds(Window *window)
    {
        if (!window)
            return;
        if (auto found = m_handlers.find(window); found != m_handlers.end() && --found.value() <= 0)
            m_handlers.erase(found);
        nudge();
    }

    void forget(Window &window)
    {
        m_handlers.remove(&window);
        nudge();
    }

    void resumptionQueued(rt::Context &context)
    {
        if (inTurn())
            act(context);
        ++m_pending[&context];
    }

    void resumptionRan(rt::Context &context)
    {
        if (auto found = m_pending.find(&context); found != m_pending.end() && --found.value() <= 0)
            m_pending.erase(found);
        nudge();
    }

    // A procedure an action starts (the frame's quick-access window after the login)
    // belongs to that action.
    void contextStarted(rt::Context &context)
    {
        if (inTurn() || m_acting.contains(&rt::Context::current()))
            act(context);
    }

    void dialogShown(QDialog &dialog)
    {
        QList<QPointer<QDialog>> &dialogs = m_dialogs[&rt::Context::current()];
        if (dialogs.contains(&dialog))
            return;
        qCDebug(keyTrace) << "dialog" << describe(&dialog) << "shown";
        dialogs.append(&dialog);
        if (inTurn())
            act(rt::Context::current());
    }

    void dialogDone(QDialog *dialog)
    {
        for (auto &list : m_dialogs)
            list.removeAll(dialog);
        nudge();
    }

    void press(QAbstractButton &button)
    {
        beginTurn();
        button.click();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return mouse(watched, static_cast<QMouseEvent *>(event));
        case QEvent::Shortcut:
            return shortcut(watched, static_cast<QShortcutEvent *>(event));
        case QEvent::ShortcutOverride:
            // A shortcut typed behind keys that wait would act before them: taken as a
            // plain key here, its press waits with them and acts in its turn. (The one a
            // control's key or a key sent on from here makes is no typed key's.) An Alt
            // letter goes as a plain key too: whose letter it is is decided in its turn.
            if (m_depth == 0 && (watched->isWindowType() || event->spontaneous()) &&
                (mustHold(windowOf(watched)) ||
                 WindowLetters::decides(*static_cast<QKeyEvent *>(event)))) {
                event->accept();
                return true;
            }
            notePopupOverride(watched, *static_cast<QKeyEvent *>(event));
            return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return key(watched, static_cast<QKeyEvent *>(event));
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Close:
            if (!watched->isWidgetType() || !static_cast<QWidget *>(watched)->isWindow())
                return false;
            if (auto *dialog = qobject_cast<QDialog *>(watched))
                toolkitDialog(*dialog, event->type() == QEvent::Show);
            // A key that shows or closes a window has started something to wait for.
            if (m_depth > 0)
                ++m_activity;
            return false;
        default:
            return false;
        }
    }

    void customEvent(QEvent *event) override
    {
        if (event->type() != turnEnd())
            return;
        m_turnOpen = false;
        release();
    }

private:
    static QEvent::Type turnEnd()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    // A key's turn lasts until what it set going in the event loop has run: the mark is
    // posted at the lowest priority, behind everything the key posts.
    void beginTurn()
    {
        ++m_activity;
        if (m_turnOpen)
            return;
        m_turnOpen = true;
        QCoreApplication::postEvent(this, new QEvent(turnEnd()), Qt::LowEventPriority);
    }

    bool shortcut(QObject *watched, QShortcutEvent *event)
    {
        ++m_activity;
        beginTurn();
        // A letter the toolkit matched to one of its shortcuts is decided like a typed one.
        const QKeyCombination typed = event->key()[0];
        if (WindowLetters::take(QKeyEvent(QEvent::KeyPress, typed.key(), typed.keyboardModifiers()),
                                nullptr))
            return true;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || event->isAmbiguous() || !button->isEnabled())
            return false;
        if (auto *push = qobject_cast<QPushButton *>(button); push && push->menu())
            return false;
        // The toolkit would press it a tenth of a second later, while the keys typed
        // meanwhile went on into the window: it acts now.
        qCDebug(keyTrace) << "letter presses" << describe(button);
        button->click();
        return true;
    }

    // A list popped up acts on the override the window system sends before the press (the
    // Return that picks in it closes it): the press and release that follow are the list's.
    void notePopupOverride(QObject *watched, const QKeyEvent &event)
    {
        QWidget *popup = QApplication::activePopupWidget();
        if (m_depth == 0 && popup && watched->isWidgetType() &&
            (watched == popup || popup->isAncestorOf(static_cast<QWidget *>(watched))))
            m_popupKey = {popup->windowHandle(), event.key()};
    }

    // The press of a key its popped-up list took on the override: the list has gone, and
    // the key goes nowhere else.
    bool takenByPopup(const QWindow *reached, const QKeyEvent &event)
    {
        if (!m_popupKey.window || m_popupKey.window != reached || m_popupKey.key != event.key() ||
            !going(reached))
            return false;
        if (event.type() == QEvent::KeyRelease)
            m_popupKey = {};
        else
            qCDebug(keyTrace) << "dropped:" << describe(event) << "taken by its list";
        return true;
    }

    bool key(QObject *watched, QKeyEvent *event)
    {
        if (m_depth > 0)
            return false; // sent on from here, or made by the program while handling one
        if (!watched->isWindowType())
            return false; // typed keys reach a window first: one sent to a control stays
        if (takenByPopup(static_cast<QWindow *>(watched), *event))
            return true;

        // The window system sends a key to the window that had the keyboard when it was
        // typed; one sent to a window going goes where the keyboard is now.
        auto *reached = static_cast<QWindow *>(watched);
        QWindow *target = going(reached) ? keyboardWindow() : reached;
        if (!target || mustHold(reached)) {
            if (event->type() == QEvent::KeyPress)
                qCDebug(keyTrace) << "held:" << describe(*event) << "reached" << describe(reached)
                                  << "behind" << m_held.size() << "keys, turn open" << m_turnOpen;
            hold(*event, reached);
            return true;
        }
        if (event->type() == QEvent::KeyPress)
            qCDebug(keyTrace) << "goes:" << describe(*event) << "to" << describe(target);
        deliver(target, event);
        return true;
    }

    bool mustHold(const QWindow *reached)
    {
        return !m_held.isEmpty() || m_turnOpen || !settled(false, reached);
    }

    static const QWindow *windowOf(QObject *watched)
    {
        if (watched->isWindowType())
            return static_cast<QWindow *>(watched);
        if (watched->isWidgetType())
            return static_cast<QWidget *>(watched)->window()->windowHandle();
        return nullptr;
    }

    void hold(const QInputEvent &input, QWindow *reached)
    {
        std::shared_ptr<QInputEvent> copy(input.clone());
        if (m_held.isEmpty())
            m_heldClock.start();
        m_held.append({copy, reached, keyboardWindow()});
        if (!m_poll.isActive())
            m_poll.start(pollInterval);
    }

    // A click takes its turn in the stream as a key does: behind the keys typed before it,
    // and what it starts holds the input after it.
    bool mouse(QObject *watched, QMouseEvent *event)
    {
        if (m_depth > 0 || !event->spontaneous() || !watched->isWindowType())
            return false;
        auto *reached = static_cast<QWindow *>(watched);
        const bool moving = event->type() == QEvent::MouseMove;
        if (moving && event->buttons() == Qt::NoButton)
            return false; // the pointer passing over: no input of the clerk's
        const bool pressing = event->type() == QEvent::MouseButtonPress;
        // A press aimed at a window gone since (a list the keys before it closed) is held
        // too: it goes to what lies under its point now, its release with it. A double
        // click follows its press: held when that was.
        if (!m_held.isEmpty() || (pressing && (mustHold(reached) || going(reached)))) {
            if (!moving)
                qCDebug(keyTrace) << "held:" << describe(*event) << "on" << describe(reached)
                                  << "behind" << m_held.size() << "keys";
            hold(*event, reached);
            return true;
        }
        if (pressing || event->type() == QEvent::MouseButtonDblClick)
            beginTurn(); // a click starts an action as a key does
        return false;
    }

    // A toolkit dialog the program shows (a file, printer or font dialog) is a window of
    // the action that showed it: the keys typed once it holds the keyboard are its own.
    void toolkitDialog(QDialog &dialog, bool shown)
    {
        if (qobject_cast<Window *>(&dialog))
            return;
        if (!shown) {
            dialogDone(&dialog);
            return;
        }
        dialogShown(dialog);
    }

    // A key that started nothing (a letter into an entry, Tab to the next one) leaves the
    // next key free to follow at once; one that started something keeps its turn open.
    void deliver(QObject *target, QEvent *event)
    {
        const quint64 before = m_activity;
        ++m_depth;
        if (!WindowLetters::take(*static_cast<QKeyEvent *>(event), target))
            QCoreApplication::sendEvent(target, event);
        --m_depth;
        keepFirst();
        if (m_activity != before)
            beginTurn();
    }

    // The application's filters see an event latest installed first, and a key may install
    // one (the menu bar watching an Alt for its release): the stream goes back in front, so
    // the next key is held before any of them sees it out of its turn.
    void keepFirst() { qApp->installEventFilter(this); }

    void nudge()
    {
        if (!m_held.isEmpty() && !m_poll.isActive())
            m_poll.start(pollInterval);
    }

    // Where the keyboard is: a menu or list popped up, else the active window unless it
    // is going.
    static QWindow *keyboardWindow()
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            return popup->windowHandle();
        QWindow *focused = QGuiApplication::focusWindow();
        return focused && !going(focused) ? focused : nullptr;
    }

    enum class State
    {
        Quiet,   // settled: its windows hold the keyboard, or it has ended
        Working, // a handler or a continuation still runs, or a window is closing
        Waiting  // done, but the window it opened does not hold the keyboard yet
    };

    static bool alive(rt::Context *context)
    {
        return context == &rt::Context::main() || Contexts::isRunning(context);
    }

    QDialog *dialogOf(rt::Context *context) const
    {
        for (const QPointer<QDialog> &dialog : m_dialogs.value(context))
            if (dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    }

    State stateOf(rt::Context *context, const QWindow *reached) const
    {
        if (m_pending.value(context) > 0)
            return State::Working;
        const QList<Window *> windows = WindowStack::of(*context).windows();
        for (Window *window : windows)
            if (window->isClosing())
                return State::Working;
        QDialog *dialog = dialogOf(context);
        for (auto it = m_handlers.cbegin(); it != m_handlers.cend(); ++it) {
            Window *window = it.key();
            if (&window->context() != context)
                continue;
            // Parked behind a window it waits for, or still working (also after its
            // window closed).
            if (!window->isOpen() || window->isClosing() || !(window->isWaiting() || dialog))
                return State::Working;
        }
        if (dialog)
            return holdsKeyboard(*dialog, reached) ? State::Quiet : State::Waiting;
        if (windows.isEmpty())
            return context != &rt::Context::main() ? State::Waiting : State::Quiet;
        Window *top = windows.last();
        if (!top->isVisible() || holdsKeyboard(*top, reached))
            return State::Quiet;
        // A window opened later than this one has the keyboard (the clerk went on in
        // another window): this one will not take it.
        if (Window *holder = keyboardHolder(); holder && holder != top && holder->isOpen() &&
                                               !holder->isClosing() &&
                                               holder->openingOrder() > top->openingOrder())
            return State::Quiet;
        return State::Waiting;
    }

    // The window of the program whose control has the keyboard.
    static Window *keyboardHolder()
    {
        QWidget *top = widgetOf(QGuiApplication::focusWindow());
        if (!top || QApplication::activePopupWidget())
            return nullptr;
        QWidget *focused = top->focusWidget();
        return Window::containing(focused ? focused : top);
    }

    // Every action the clerk started has settled; `patient` takes a window that does not
    // get the keyboard as settled.
    bool settled(bool patient, const QWindow *reached)
    {
        const QList<rt::Context *> acting(m_acting.cbegin(), m_acting.cend());
        for (rt::Context *context : acting) {
            if (!alive(context)) {
                m_acting.remove(context);
                m_pending.remove(context);
                m_dialogs.remove(context);
                continue;
            }
            switch (stateOf(context, reached)) {
            case State::Quiet:
                m_acting.remove(context);
                break;
            case State::Working:
                noteWait(*context, "working");
                return false;
            case State::Waiting:
                if (!patient) {
                    noteWait(*context, "waiting for the keyboard");
                    return false;
                }
                // Its window had its patience and stays behind the one with the keyboard
                // (the help reminder beside the quick-access tree): no later key waits for it.
                m_acting.remove(context);
                break;
            }
        }
        return true;
    }

    // Why the first held key waits, once for each reason.
    void noteWait(rt::Context &context, const char *state)
    {
        if (!keyTrace().isDebugEnabled())
            return;
        const Window *top = WindowStack::of(context).top();
        QString why = QString::fromLatin1(state) + " in " +
                      (top ? '"' + top->windowTitle() + '"' : QStringLiteral("no window"));
        if (m_pending.value(&context) > 0)
            why += ", a continuation queued";
        if (!m_handlers.isEmpty())
            why += QString(", %1 handlers").arg(m_handlers.size());
        why += ", keyboard on " + describe(QGuiApplication::focusWindow());
        if (why == m_lastWait)
            return;
        m_lastWait = why;
        qCDebug(keyTrace) << "keys wait:" << why;
    }

    // Where a held key goes: where the keyboard has gone since it came (the window an
    // action opened), else the window it was typed in while that one is not going.
    static QObject *destinationOf(const QWindow *keyboardThen, QWindow *reached)
    {
        QWindow *keyboard = keyboardWindow();
        if (keyboard && keyboard != keyboardThen)
            return keyboard;
        if (reached && !going(reached))
            return reached;
        return keyboard ? keyboard : lastShownWindow();
    }

    // No window holds the keyboard and the one the key reached has gone: the window of the
    // program opened last that still shows (the one a window manager would activate).
    // With a point, the one that covers it.
    static QWindow *lastShownWindow(std::optional<QPoint> at = std::nullopt)
    {
        QWindow *found = nullptr;
        quint64 order = 0;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            QWindow *handle = top->windowHandle();
            if (!handle || going(handle) || !top->isEnabled() ||
                (at && !handle->geometry().contains(*at)))
                continue;
            const auto *window = qobject_cast<const Window *>(top);
            const quint64 opened = window ? window->openingOrder() : 0;
            if (!found || opened > order) {
                found = handle;
                order = opened;
            }
        }
        return found;
    }

    // The program shows no window at all: nothing could take a key.
    static bool nothingShown()
    {
        const QList<QWidget *> tops = QApplication::topLevelWidgets();
        return std::none_of(tops.cbegin(), tops.cend(), [](QWidget *top) {
            return top->isVisible() && top->windowHandle() && top->windowHandle()->isVisible();
        });
    }

    // No window holds the keyboard (the active one has gone and the window system has not
    // activated another): the window the action ended in takes it, as it would under a
    // window manager.
    void takeKeyboardBack()
    {
        if (QGuiApplication::focusWindow() || QApplication::activePopupWidget())
            return;
        for (rt::Context *context : m_acting) {
            if (!alive(context))
                continue;
            QWidget *window = dialogOf(context);
            if (!window)
                window = WindowStack::of(*context).top();
            if (window && window->isVisible() && window->window()->isEnabled()) {
                activate(window->window());
                return;
            }
        }
    }

    // As a window manager activates a window: once, then again a tenth of a second later
    // at the soonest while it has not taken the keyboard.
    void activate(QWidget *window)
    {
        if (m_activation.isValid() && m_activation.elapsed() < streamLimits.activation)
            return;
        qCDebug(keyTrace) << "activating" << describe(window);
        m_activation.start();
        window->activateWindow();
    }

    // The window the key was typed in has gone and none has the keyboard yet, as between
    // a form closing and the window manager activating the list beneath: typed to a window
    // not active, a shortcut (F2) would do nothing. The keys wait for the keyboard a moment,
    // then the window they go to is activated as a window manager would, and after the
    // patience they go all the same. True when they may go now.
    bool awaitKeyboard(QObject *target)
    {
        if (!m_noKeyboard.isValid())
            m_noKeyboard.start();
        if (m_noKeyboard.elapsed() > streamLimits.keyboardPatience)
            return true;
        if (m_noKeyboard.elapsed() > streamLimits.activation)
            if (QWidget *top = widgetOf(qobject_cast<QWindow *>(target)); top && top->isEnabled())
                activate(top);
        return false;
    }

    // Where a patient delivery hands keys: where the keyboard is, else the control of the
    // last window of an action that waits for the keyboard.
    QObject *patientTarget(QWindow *reached) const
    {
        if (QWindow *keyboard = keyboardWindow())
            return keyboard;
        for (rt::Context *context : m_acting) {
            if (!alive(context))
                continue;
            if (QDialog *dialog = dialogOf(context))
                return keyTarget(*dialog);
            if (Window *top = WindowStack::of(*context).top(); top && top->isVisible())
                return keyTarget(*top);
        }
        return destinationOf(nullptr, reached);
    }

    // The held keys and clicks, in order, to where the keyboard is once everything they
    // wait for has settled: all at once, as the window system hands on a burst, until one
    // starts something to wait for.
    void release()
    {
        if (m_releasing)
            return;
        m_releasing = true;
        int run = 0;
        while (!m_held.isEmpty() && !m_turnOpen && releaseFirst())
            ++run;
        m_releasing = false;
        m_counts.longestRun = std::max(m_counts.longestRun, run);
        if (m_held.isEmpty())
            m_poll.stop();
        else if (!m_poll.isActive())
            m_poll.start(pollInterval);
    }

    // True when the first held key or click has gone on (or could never go anywhere).
    bool releaseFirst()
    {
        QObject *target = nullptr;
        QWindow *reached = m_held.first().reached;
        const char *why = "settled";
        if (settled(false, reached)) {
            target = destinationOf(m_held.first().keyboard, reached);
            if (target && !keyboardWindow() && going(reached) && !awaitKeyboard(target))
                return false;
        } else if (m_heldClock.elapsed() > streamLimits.keyboardPatience &&
                   settled(true, reached)) {
            target = patientTarget(m_held.first().reached);
            why = "no window took the keyboard";
        } else if (m_heldClock.elapsed() > streamLimits.actionPatience) {
            qInfo() << "keys held behind an action that does not settle go on";
            target = patientTarget(reached);
            why = "the action shows no end";
        }
        if (!target && nothingShown()) {
            // Between two windows of the program (the login and the frame) the keys wait
            // for the next one; a program that is ending, or shows nothing for long, has
            // nothing to take them.
            if (Contexts::isShuttingDown() || QCoreApplication::closingDown() ||
                m_heldClock.elapsed() > streamLimits.actionPatience) {
                qCDebug(keyTrace) << "dropped" << m_held.size() << "keys: no window shown";
                m_held.clear();
            }
            return false;
        }
        if (!target) {
            takeKeyboardBack();
            return false;
        }
        if (qstrcmp(why, "settled") != 0)
            ++m_counts.patient;
        const Held next = m_held.takeFirst();
        m_lastWait.clear();
        m_noKeyboard.invalidate();
        // Once a patience has run out, the keys behind it go on together: the clock is
        // the settled action's.
        if (qstrcmp(why, "settled") == 0)
            m_heldClock.start();
        if (next.event->isPointerEvent()) {
            click(next.reached, static_cast<QMouseEvent &>(*next.event));
            return true;
        }
        auto &key = static_cast<QKeyEvent &>(*next.event);
        if (key.type() == QEvent::KeyPress)
            qCDebug(keyTrace) << "released:" << describe(key) << "to" << describe(target) << "("
                              << why << ")";
        deliver(target, &key);
        return true;
    }

    // A held click goes to the window it was aimed at, the control under it taking the
    // focus as the clerk's click gives it. Aimed at a window gone since (a list closed by
    // the keys before it), it goes to the window of the program now under its point; with
    // none there it goes nowhere. The toolkit makes no double click of presses sent on, so
    // a held double click is sent on as one.
    void click(QWindow *aimed, QMouseEvent &mouse)
    {
        QWindow *window = aimed;
        std::unique_ptr<QMouseEvent> moved;
        if (!window || going(window)) {
            window = windowAt(mouse.globalPosition().toPoint());
            if (!window) {
                qCDebug(keyTrace) << "dropped:" << describe(mouse)
                                  << "where no window of the program lies";
                return;
            }
            const QPointF at = window->mapFromGlobal(mouse.globalPosition());
            moved = std::make_unique<QMouseEvent>(mouse.type(), at, at, mouse.globalPosition(),
                                                  mouse.button(), mouse.buttons(),
                                                  mouse.modifiers(), mouse.pointingDevice());
            moved->setTimestamp(mouse.timestamp());
        }
        QMouseEvent &event = moved ? *moved : mouse;
        if (event.type() != QEvent::MouseMove)
            qCDebug(keyTrace) << "released:" << describe(event) << "on" << describe(window);
        const quint64 before = m_activity;
        ++m_depth;
        if (event.type() == QEvent::MouseButtonPress)
            giveClickFocus(widgetOf(window), event.position().toPoint());
        QCoreApplication::sendEvent(window, &event);
        --m_depth;
        keepFirst();
        if (event.type() == QEvent::MouseButtonPress ||
            event.type() == QEvent::MouseButtonDblClick || m_activity != before)
            beginTurn();
    }

    // The window of the program shown at a point of the screen: the one the window system
    // has there, else (a window system that cannot say) the one with the keyboard, else
    // the one opened last, that covers it.
    static QWindow *windowAt(QPoint global)
    {
        if (QWindow *shown = QGuiApplication::topLevelAt(global);
            shown && !going(shown) && widgetOf(shown))
            return shown;
        if (QWindow *keyboard = keyboardWindow();
            keyboard && widgetOf(keyboard) && keyboard->geometry().contains(global))
            return keyboard;
        return lastShownWindow(global);
    }

    // The toolkit gives a clicked control the focus only for a click the window system
    // sends: a click handed on later gets it here, the same way (the first control up
    // from the one clicked that takes the focus by a click).
    static void giveClickFocus(QWidget *top, QPoint at)
    {
        if (!top)
            return;
        QWidget *clicked = top->childAt(at);
        for (QWidget *widget = clicked ? clicked : top; widget; widget = widget->parentWidget()) {
            QWidget *taker = widget->focusProxy() ? widget->focusProxy() : widget;
            if (widget->isEnabled() && (taker->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
                widget->setFocus(Qt::MouseFocusReason);
                return;
            }
            if (widget->isWindow())
                return;
        }
    }

    Stream()
    {
        connect(&m_poll, &QTimer::timeout, this, [this] { release(); });
    }

    struct Held
    {
        std::shared_ptr<QInputEvent> event; // a key, or a click
        QPointer<QWindow> reached;
        QPointer<QWindow> keyboard; // where the keyboard was as it came
    };
    QList<Held> m_held;
    KeyStream::Counts m_counts;
    // Plain pointers, forgotten as the window goes.
    QHash<Window *, int> m_handlers;
    QHash<rt::Context *, int> m_pending;
    QHash<rt::Context *, QList<QPointer<QDialog>>> m_dialogs;
    QSet<rt::Context *> m_acting;
    QTimer m_poll;
    QElapsedTimer m_heldClock, m_activation, m_noKeyboard;
    QString m_lastWait;
    quint64 m_activity = 0; // what keys set going: handlers, continuations, windows
    int m_depth = 0;
    bool m_turnOpen = false;
    struct
    {
        QPointer<QWindow> window;
        int key = 0;
    } m_popupKey; // the last key a popped-up list took on its override
    bool m_releasing = false;
};

} // namespace

void KeyStream::install()
{
    Stream::instance();
}

void KeyStream::setLimits(const Limits &set)
{
    streamLimits = set;
}

KeyStream::Limits KeyStream::limits()
{
    return streamLimits;
}

KeyStream::Counts KeyStream::counts()
{
    return Stream::instance().counts();
}

void KeyStream::resetCounts()
{
    Stream::instance().resetCounts();
}

bool KeyStream::handlerBegins(Window &window)
{
    return Stream::instance().handlerBegins(window);
}

void KeyStream::handlerEnds(Window *window)
{
    Stream::instance().handlerEnds(window);
}

void KeyStream::forget(Window &window)
{
    Stream::instance().forget(window);
}

void KeyStream::resumptionQueued(rt::Context &context)
{
    Stream::instance().resumptionQueued(context);
}

void KeyStream::resumptionRan(rt::Context &context)
{
    Stream::instance().resumptionRan(context);
}

void KeyStream::contextStarted(rt::Context &context)
{
    Stream::instance().contextStarted(context);
}

void KeyStream::dialogShown(QDialog &dialog)
{
    Stream::instance().dialogShown(dialog);
}

void KeyStream::dialogDone(QDialog *dialog)
{
    Stream::instance().dialogDone(dialog);
}

void KeyStream::press(QAbstractButton &button)
{
    Stream::instance().press(button);
}

void KeyStream::later(QObject *receiver, rt::Context &context, std::function<void()> step)
{
    resumptionQueued(context);
    // Counted as run when the step has run, or will never run (its receiver gone).
    std::shared_ptr<void> ran(nullptr, [done = &context](void *) { resumptionRan(*done); });
    QTimer::singleShot(0, receiver, [ran, step = std::move(step)] { step(); });
}

} // namespace win
