#include "platform/win/TypeAhead.h"

#include "platform/win/TabStops.h"
#include "platform/win/Window.h"
#include "platform/win/WindowStack.h"

#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QPushButton>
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
        // The key being handled opened the window: what remains of its delivery is not
        // typed ahead.
        m_opening = m_lastKey;
    }

    void waitEnded(Window &window)
    {
        if (m_from != &window)
            return;
        m_from = nullptr;
        // What opened the box goes on a turn of the loop later (the field refused, the
        // lookup's choice copied): the keys typed meanwhile wait for it, then go where it
        // leaves the focus. Two turns: the first runs before that resumption is queued.
        m_holding = &window;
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
            m_holding = nullptr;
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
        if (type == QEvent::MouseButtonPress) {
            // The clerk points elsewhere: the keys go where the focus is.
            m_forwarding = false;
            release(m_holds);
            return false;
        }
        if (!isKey || !watched->isWidgetType() || m_sending)
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        auto *key = static_cast<QKeyEvent *>(event);
        if (m_holding && !m_replaying) {
            if (widget->window() != m_holding->window())
                return false;
            m_held.append(std::make_shared<QKeyEvent>(type, key->key(), key->modifiers(),
                                                      key->text(), key->isAutoRepeat(),
                                                      ushort(key->count())));
            return true;
        }
        // Only presses: a release left where it lands does nothing there.
        if (!m_from || !m_forwarding || type != QEvent::KeyPress || m_opening == m_lastKey)
            return false;
        Window *top = WindowStack::of(m_from->context()).top();
        if (!m_from->isWaiting() || !top || top == m_from || !top->isOpen())
            return false;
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
    void release(int hold)
    {
        if (hold != m_holds || !m_holding)
            return;
        // Its frame or itself, guarded: a key replayed below may close the window.
        const QPointer<QWidget> fallback = m_holding->window();
        m_holding = nullptr;
        // Each key to the control that has the focus when it comes: one may open another
        // box, and the rest then wait for that one in turn.
        while (!m_held.isEmpty() && !m_holding) {
            const std::shared_ptr<QKeyEvent> key = m_held.takeFirst();
            QWidget *target = QApplication::focusWidget();
            if (!target)
                target = fallback;
            if (!target)
                continue;
            // Not held again; a box an earlier key opened takes it through the forwarding.
            m_replaying = true;
            QCoreApplication::sendEvent(target, key.get());
            m_replaying = false;
        }
    }

    // Plain pointers, forgotten as the window goes (a guarded pointer would be read while
    // the window is half destroyed).
    Window *m_from = nullptr;
    Window *m_holding = nullptr;
    QList<std::shared_ptr<QKeyEvent>> m_held;
    int m_holds = 0;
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
    bool m_replaying = false;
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
