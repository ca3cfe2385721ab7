#pragma once

#include "platform/win/Frame.h"

#include <QCoro/QCoroTask>
#include <functional>

namespace shell {

// The frame window of Main: a user's close first runs the closing steps (resolution,
// INI files, backup reminder) and only then lets the window go; gaining the focus
// reports itself so the rights are read again.
class MainFrame : public win::Frame
{
    Q_OBJECT

public:
    using ClosingSteps = std::function<QCoro::Task<>()>;

    explicit MainFrame(QWidget *parent = nullptr);

    void setClosingSteps(ClosingSteps steps) { m_closingSteps = std::move(steps); }
    bool closingStepsDone() const { return m_stepsDone; }

signals:
    void focusGained();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QCoro::Task<> runClosingSteps();

    ClosingSteps m_closingSteps;
    bool m_stepsRunning = false;
    bool m_stepsDone = false;
};

} // namespace shell
