#include "platform/win/TypeAhead.h"

#include "platform/win/Window.h"
#include "platform/win/WindowStack.h"

#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <memory>

namespace win {

namespace {

bool inside(const QWidget *window, const QWidget *widget)
{
    return widget && (widget == window || window->isAncestorOf(widget));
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (!m_from && !m_holding)
            return false;
        if (type == QEvent::MouseButtonPress) {
            // The clerk points elsewhere: the keys go where the focus is.
            m_forwarding = false;
            release(m_holds);
            return false;
        }
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType())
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
        if (!m_from || !m_forwarding)
            return false;
        Window *top = WindowStack::of(m_from->context()).top();
        if (!m_from->isWaiting() || !top || top == m_from || !top->isOpen())
            return false;
        if (inside(top, widget) || inside(top, QApplication::focusWidget())) {
            if (type == QEvent::KeyPress)
                m_forwarding = false; // it has the keyboard now
            return false;
        }
        // Only keys headed for the window the clerk typed in (its frame holds it and its
        // sister windows): a key meant for another top-level window stays there.
        if (widget->window() != m_from->window())
            return false;
        QWidget *target = top->focusWidget();
        if (!inside(top, target))
            target = top;
        QKeyEvent forwarded(type, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                            ushort(key->count()));
        QCoreApplication::sendEvent(target, &forwarded);
        return true;
    }

private:
    void release(int hold)
    {
        if (hold != m_holds || !m_holding)
            return;
        QPointer<Window> holding = m_holding;
        m_holding = nullptr;
        // Each key to the control that has the focus when it comes: one may open another
        // box, and the rest then wait for that one in turn.
        while (!m_held.isEmpty() && !m_holding) {
            const std::shared_ptr<QKeyEvent> key = m_held.takeFirst();
            QWidget *target = QApplication::focusWidget();
            if (!target && holding)
                target = holding->window();
            if (!target)
                continue;
            // Not held again; a box an earlier key opened takes it through the forwarding.
            m_replaying = true;
            QCoreApplication::sendEvent(target, key.get());
            m_replaying = false;
        }
    }

    QPointer<Window> m_from;
    QPointer<Window> m_holding;
    QList<std::shared_ptr<QKeyEvent>> m_held;
    int m_holds = 0;
    bool m_forwarding = false;
    bool m_replaying = false;
};

} // namespace

void TypeAhead::waitingBegins(Window &window)
{
    if (inside(&window, QApplication::focusWidget()))
        Forwarder::instance().follow(window);
}

void TypeAhead::waitingEnds(Window &window)
{
    Forwarder::instance().waitEnded(window);
}

} // namespace win
