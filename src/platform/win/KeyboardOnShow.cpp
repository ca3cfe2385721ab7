#include "platform/win/KeyboardOnShow.h"

#include "platform/win/KeyboardHandover.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace win {

namespace {

// Where the keyboard is, other than in the shown window or an open popup: `window` is
// the program's window holding it, when it is one.
struct KeyboardElsewhere
{
    bool elsewhere = false;
    const Window *window = nullptr;
};

KeyboardElsewhere keyboardElsewhere(const QWidget &shown)
{
    const QWindow *focused = QGuiApplication::focusWindow();
    if (!focused || focused == shown.windowHandle() || QApplication::activePopupWidget())
        return {};
    QWidget *top = QWidget::find(focused->winId());
    return {true,
            top ? Window::containing(top->focusWidget() ? top->focusWidget() : top) : nullptr};
}

bool openedBefore(const Window *holder, const QWidget &shown)
{
    const auto *mine = qobject_cast<const Window *>(&shown);
    return !mine || holder->openingOrder() < mine->openingOrder();
}

// The keyboard is with a window of the program that the shown one goes over: opened
// before it (its caller, the frame), not after it.
bool keyboardBeneath(const QWidget &shown)
{
    const KeyboardElsewhere k = keyboardElsewhere(shown);
    return k.elsewhere && (!k.window || openedBefore(k.window, shown));
}

// Only a window of the program opened before the shown one: a window of another kind (a
// toolkit dialog, another program's) is where the clerk sent the keyboard.
bool programWindowBeneath(const QWidget &shown)
{
    const KeyboardElsewhere k = keyboardElsewhere(shown);
    return k.window && openedBefore(k.window, shown);
}

// Takes the keyboard for the window once it is exposed; a box takes it again while the
// clerk has not typed or clicked since it had it: a window of the program beneath
// activated late (by the window manager after the window that closed before the box,
// say) takes nothing from it. Other windows leave the keyboard where it was sent.
class ShownWatch : public QObject
{
public:
    explicit ShownWatch(QWidget &window) : QObject(&window), m_window(&window)
    {
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &ShownWatch::keyboardMoved);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (!m_window) {
            finish();
            return false;
        }
        if (type == QEvent::Expose && watched == m_window->windowHandle() && !m_exposed &&
            m_window->windowHandle()->isExposed()) {
            m_exposed = true;
            qApp->installEventFilter(this); // for the clerk's first key or click
            if (m_window->isActiveWindow())
                m_held = true;
            else
                take();
        } else if ((type == QEvent::KeyPress || type == QEvent::MouseButtonPress) &&
                   event->spontaneous() && m_held && m_window->isActiveWindow()) {
            finish(); // the clerk works in it: where the keyboard goes next is the clerk's
        }
        return false;
    }

private:
    void keyboardMoved()
    {
        if (!m_exposed)
            return;
        if (!m_window || !m_window->isVisible()) {
            finish();
            return;
        }
        if (m_window->isActiveWindow())
            m_held = true;
        else if (m_held && m_retakes < 2 && qobject_cast<const MessageBox *>(m_window.data()) &&
                 !m_window->testAttribute(Qt::WA_ShowWithoutActivating) &&
                 programWindowBeneath(*m_window)) {
            ++m_retakes; // taken from it before the clerk did anything there
            take();
        }
    }

    void take()
    {
        if (m_window->isVisible() && m_window->isEnabled() && keyboardBeneath(*m_window)) {
            KeyboardHandover::to(*m_window);
            return;
        }
        if (QGuiApplication::focusWindow())
            finish(); // a window opened after it, or one it cannot take the keyboard from
    }

    void finish()
    {
        qApp->removeEventFilter(this);
        disconnect(qGuiApp, nullptr, this, nullptr);
        if (m_window && m_window->windowHandle())
            m_window->windowHandle()->removeEventFilter(this);
        deleteLater();
    }

    QPointer<QWidget> m_window;
    bool m_exposed = false;
    bool m_held = false; // it has had the keyboard since it was shown
    int m_retakes = 0;   // a window beneath that keeps taking it is the clerk's choice
};

} // namespace

void KeyboardOnShow::watch(QWidget &window)
{
    if (!window.isWindow())
        return;
    window.winId();
    if (QWindow *handle = window.windowHandle())
        handle->installEventFilter(new ShownWatch(window));
}

} // namespace win
