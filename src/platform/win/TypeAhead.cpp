#include "platform/win/TypeAhead.h"

#include "platform/win/TabStops.h"
#include "platform/win/Window.h"
#include "platform/win/WindowStack.h"

#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <utility>

namespace win {

namespace {

bool inside(const QWidget *window, const QWidget *widget)
{
    return widget && (widget == window || window->isAncestorOf(widget));
}

// Where a window not yet active takes the keys: its focused control, else its default
// button, else its first control that Tab reaches.
QWidget *keyTarget(Window &window)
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

class Forwarder : public QObject
{
public:
    static Forwarder &instance()
    {
        static auto *forwarder = [] {
            auto *created = new Forwarder;
            qApp->installEventFilter(created);
            return created;
        }();
        return *forwarder;
    }

    void follow(Window &window)
    {
        m_from = &window;
        m_forwarding = true;
        m_sawCallee = false;
        m_calleeWindow = nullptr;
        // The key being handled opened the window: what remains of its delivery (within
        // this turn of the loop) is not typed ahead. A turn later the callee is open.
        m_opening = m_lastKey;
        const int turn = ++m_openings;
        QMetaObject::invokeMethod(
            this,
            [this, turn] {
                noteCalleeOpen();
                if (turn == m_openings)
                    m_opening = {};
            },
            Qt::QueuedConnection);
    }

    void waitEnded(Window &window)
    {
        if (m_from != &window)
            return;
        m_from = nullptr;
        // What opened the box goes on a turn of the loop later (the field refused, the
        // lookup's choice copied): the keys typed meanwhile wait for it, then go where it
        // leaves the focus. Two turns: the first runs before that resumption is queued.
        startHolding(window);
        ++m_holds;
        const int hold = m_holds;
        QMetaObject::invokeMethod(
            this,
            [this, hold] {
                QMetaObject::invokeMethod(
                    this, [this, hold] { release(hold); }, Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }

    void forget(Window &window)
    {
        if (m_from == &window)
            m_from = nullptr;
        if (m_holding == &window) {
            stopHolding();
            m_held.clear();
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        const bool isKey = type == QEvent::KeyPress || type == QEvent::KeyRelease;
        if (isKey || type == QEvent::ShortcutOverride)
            m_lastKey = strokeOf(static_cast<QKeyEvent *>(event));
        if (!m_from && !m_holding)
            return false;
        if (type == QEvent::ShortcutOverride && m_holding && !m_held.isEmpty() &&
            m_replayed.isEmpty()) {
            // A shortcut typed behind held keys (F10 after a scanner's burst) would act
            // before them: taken as a plain key, its press is held with them and acts
            // when its turn comes.
            event->accept();
            return true;
        }
        if (type == QEvent::MouseButtonPress) {
            // The clerk points elsewhere: the keys go where the focus is.
            m_forwarding = false;
            release(m_holds);
            return false;
        }
        if (!isKey || m_sending)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (!watched->isWidgetType()) {
            // Typed keys reach a window first, then its control; the keys the program
            // makes (Enter's Tab, those sent on from here) go straight to a control. Held
            // here, before any control or filter of the window acts on them.
            if (!watched->isWindowType())
                return false;
            m_typed = {event, key->key()};
            // Keys wait their turn behind the ones held before them, whatever window
            // they reach: one may be for a lookup a held key opens.
            if (m_holding) {
                // Only those for the window held for (its frame), the box it answered
                // or a window already hidden, where the window system goes on sending
                // keys until the keyboard comes back: a toolkit dialog the window opens
                // next takes its own keys.
                auto *reached = static_cast<QWindow *>(watched);
                if (nextWindowHas(reached) ||
                    (reached != m_holding->window()->windowHandle() && reached != m_closingBox &&
                     reached != m_calleeWindow && reached->isVisible()))
                    return false;
                hold(*key);
                return true;
            }
            // The box is answered and not yet gone, or gone and its wait not yet over:
            // what follows waits until the window that opened it has acted on the answer.
            noteCalleeOpen();
            if (type == QEvent::KeyPress && m_opening != m_lastKey && m_from &&
                m_from->isWaiting() &&
                (boxAnswered() || !static_cast<QWindow *>(watched)->isVisible())) {
                startHolding(*m_from);
                m_closingBox = static_cast<QWindow *>(watched);
                hold(*key);
                return true;
            }
            return false;
        }
        auto *widget = static_cast<QWidget *>(watched);
        // Typed keys and the held ones handed on may go on to a box not yet active.
        if (!m_replayed.contains(event) &&
            m_typed != std::pair<const QEvent *, int>{event, key->key()})
            return false;
        if (!m_from || type != QEvent::KeyPress || m_opening == m_lastKey || !m_from->isWaiting())
            return false;
        if (!m_forwarding)
            return false;
        Window *top = WindowStack::of(m_from->context()).top();
        if (inside(top, widget) || inside(top, QApplication::focusWidget())) {
            m_forwarding = false; // it has the keyboard now
            return false;
        }
        // Only keys headed for the window the clerk typed in (its frame holds it and its
        // sister windows): a key meant for another top-level window stays there.
        if (widget->window() != m_from->window())
            return false;
        QKeyEvent forwarded(type, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                            ushort(key->count()));
        m_sending = true;
        QCoreApplication::sendEvent(keyTarget(*top), &forwarded);
        m_sending = false;
        return true;
    }

private:
    void startHolding(Window &window) { m_holding = &window; }
    void stopHolding()
    {
        m_holding = nullptr;
        m_closingBox = nullptr;
    }

    void hold(const QKeyEvent &key)
    {
        m_held.append(std::make_shared<QKeyEvent>(key.type(), key.key(), key.modifiers(),
                                                  key.text(), key.isAutoRepeat(),
                                                  ushort(key.count())));
    }

    // The window waited for, while it is open on the stack.
    Window *openCallee() const
    {
        if (!m_from || !m_from->isWaiting())
            return nullptr;
        Window *top = WindowStack::of(m_from->context()).top();
        return top && top != m_from && top->isOpen() ? top : nullptr;
    }

    // The window held for went on to open a window of its own (the next box, the output
    // chooser) with no key press left waiting (the release of the Enter that answered the
    // box may be): that one has the keyboard and takes its own keys. Not a child of the
    // frame (a lookup), whose keys reach the frame's window with the held ones.
    bool nextWindowHas(QObject *watched) const
    {
        if (!m_holding || m_from != m_holding ||
            std::any_of(m_held.cbegin(), m_held.cend(),
                        [](const auto &key) { return key->type() == QEvent::KeyPress; }))
            return false;
        Window *callee = openCallee();
        if (!callee || callee->isClosing())
            return false;
        QWidget *next = callee->window();
        if (next == m_holding->window() || next->windowHandle() == m_closingBox)
            return false;
        if (watched->isWindowType())
            return watched == next->windowHandle();
        return watched->isWidgetType() && inside(next, static_cast<QWidget *>(watched));
    }

    // The callee's window, once seen: a box that takes the keyboard from the window
    // manager after its answer still gets keys until it is unmapped.
    void noteCalleeOpen()
    {
        if (Window *callee = openCallee()) {
            m_sawCallee = true;
            m_calleeWindow = callee->window()->windowHandle();
        }
    }

    // The window waiting has its box answered: closing, or closed with the wait not yet
    // over. A toolkit dialog the window waits for is no window of the stack: only a
    // callee seen there counts as answered once it has gone.
    bool boxAnswered() const
    {
        if (!m_from || !m_from->isWaiting())
            return false;
        if (Window *callee = openCallee())
            return callee->isClosing();
        return m_sawCallee;
    }

    void release(int hold)
    {
        if (hold != m_holds || !m_holding || m_from == m_holding)
            return;
        deliverNext();
    }

    // One held key a turn, to the control that has the focus when it comes. The next
    // turn is queued before the key is sent: a key that opens a box runs the box's loop
    // inside the send, and the keys after it must reach that box from there.
    void deliverNext()
    {
        noteCalleeOpen();
        if (boxAnswered())
            return; // the end of the wait starts the delivery again
        if (m_held.isEmpty()) {
            stopHolding();
            return;
        }
        const std::shared_ptr<QKeyEvent> key = m_held.takeFirst();
        // No control has the focus: the frame of the window held for, else itself.
        QWidget *target = QApplication::focusWidget();
        if (!target)
            target = m_holding->window();
        QMetaObject::invokeMethod(
            this, [this] { deliverNext(); }, Qt::QueuedConnection);
        if (!target)
            return;
        m_replayed.append(key.get());
        QCoreApplication::sendEvent(target, key.get());
        m_replayed.removeOne(key.get());
    }

    // Plain pointers, forgotten as the window goes (a guarded pointer would be read while
    // the window is half destroyed).
    Window *m_from = nullptr;
    Window *m_holding = nullptr;
    QPointer<QWindow> m_closingBox;   // the answered box's window the first held key reached
    QPointer<QWindow> m_calleeWindow; // the top-level window of the window waited for
    QList<std::shared_ptr<QKeyEvent>> m_held;
    QList<const QEvent *> m_replayed; // being sent now, nested when one opens a box
    int m_holds = 0;
    int m_openings = 0;
    bool m_sawCallee = false;                 // the window waited for was seen open
    std::pair<const QEvent *, int> m_typed{}; // the key a window took last
    bool m_forwarding = false;
    bool m_sending = false;
    // A key stroke: its time from the window system (its shortcut check and its press
    // share it), else the event itself (one posted by the program).
    using Stroke = std::pair<const QEvent *, quint64>;
    static Stroke strokeOf(const QKeyEvent *key)
    {
        return key->timestamp() ? Stroke{nullptr, key->timestamp()} : Stroke{key, 0};
    }
    Stroke m_lastKey{}, m_opening{};
};

} // namespace

void TypeAhead::waitingBegins(Window &window)
{
    if (inside(&window, QApplication::focusWidget()))
        Forwarder::instance().follow(window);
}

void TypeAhead::forget(Window &window)
{
    Forwarder::instance().forget(window);
}

void TypeAhead::waitingEnds(Window &window)
{
    Forwarder::instance().waitEnded(window);
}

} // namespace win
