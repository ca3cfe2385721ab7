#pragma once

#include "platform/win/Window.h"

#include <QCoro/QCoroTask>
#include <functional>

class QCloseEvent;

namespace win {

// A plain window that hosts a browse or form panel outside the program's shell: a
// user's close asks queryClose first. Its panel decides what Enter does, as the shell's
// windows do.
class PanelWindow : public Window
{
    Q_OBJECT

public:
    explicit PanelWindow(QWidget *parent = nullptr) : Window(parent)
    {
        setEnterPressesDefault(false);
    }

    std::function<QCoro::Task<bool>()> queryClose;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QCoro::Task<> ask();
    bool m_allowed = false;
};

} // namespace win
