#include "platform/win/browse/PanelWindow.h"

#include "platform/win/WindowStack.h"

#include <QCloseEvent>
#include <QTimer>

namespace win {

void PanelWindow::closeEvent(QCloseEvent *event)
{
    if (m_allowed || !queryClose || !isOpen() || isWaiting() ||
        WindowStack::of(context()).isClosing()) {
        Window::closeEvent(event);
        return;
    }
    event->ignore();
    run([this]() { return ask(); });
}

QCoro::Task<> PanelWindow::ask()
{
    const bool ok = co_await queryClose();
    if (!ok || isClosed())
        co_return;
    m_allowed = true;
    // Not inside the close that asked, if the answer came at once: a window being
    // closed ignores another close.
    QTimer::singleShot(0, this, [this]() { close(); });
}

} // namespace win
