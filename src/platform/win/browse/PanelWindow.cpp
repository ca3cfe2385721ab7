#include "platform/win/browse/PanelWindow.h"

#include "platform/win/WindowStack.h"

#include <QCloseEvent>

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
    if (ok && !isClosed()) {
        m_allowed = true;
        close();
    }
}

} // namespace win
