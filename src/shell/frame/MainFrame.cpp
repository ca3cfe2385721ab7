/*
 * Holds back a close until the closing steps have run, then closes again, this time with
 * m_stepsDone set so that the event reaches the base class.
 */
#include "shell/frame/MainFrame.h"

#include <QCloseEvent>

namespace shell {

MainFrame::MainFrame(QWidget *parent) : win::Frame(parent) {}

void MainFrame::closeEvent(QCloseEvent *event)
{
    if (!m_stepsDone && m_closingSteps) {
        event->ignore();
        // Another close while the steps run is ignored without starting them twice.
        if (!m_stepsRunning) {
            m_stepsRunning = true;
            run([this] { return runClosingSteps(); });
        }
        return;
    }
    win::Frame::closeEvent(event);
}

QCoro::Task<> MainFrame::runClosingSteps()
{
    const ClosingSteps steps = m_closingSteps;
    co_await steps();
    m_stepsDone = true;
    m_stepsRunning = false;
    close();
}

void MainFrame::changeEvent(QEvent *event)
{
    win::Frame::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        emit focusGained();
}

} // namespace shell
