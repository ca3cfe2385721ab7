#include "platform/win/KeyboardOnShow.h"

#include "platform/win/KeyboardHandover.h"
#include "platform/win/Window.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace win {

namespace {

// The keyboard is with a window of the program that the shown one goes over: opened
// before it (its caller, the frame), not after it.
bool keyboardBeneath(const QWidget &shown)
{
    const QWindow *focused = QGuiApplication::focusWindow();
    if (!focused || focused == shown.windowHandle() || QApplication::activePopupWidget())
        return false;
    const auto *mine = qobject_cast<const Window *>(&shown);
    QWidget *top = QWidget::find(focused->winId());
    const Window *holder =
        top ? Window::containing(top->focusWidget() ? top->focusWidget() : top) : nullptr;
    return !mine || !holder || holder->openingOrder() < mine->openingOrder();
}

class ShownWatch : public QObject
{
public:
    explicit ShownWatch(QWidget &window) : QObject(&window), m_window(&window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && m_window && watched == m_window->windowHandle() &&
            m_window->windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            QWidget &window = *m_window;
            deleteLater();
            if (window.isVisible() && window.isEnabled() && !window.isActiveWindow() &&
                keyboardBeneath(window))
                KeyboardHandover::to(window);
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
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
