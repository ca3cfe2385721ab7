#pragma once

#include "platform/win/Window.h"

#include <QCoro/QCoroTask>
#include <functional>

class QCloseEvent;

namespace win {

// A plain window that hosts a browse or form panel outside the program's shell: a
// user's close asks queryClose first.
class PanelWindow : public Window
{
    Q_OBJECT

public:
    using Window::Window;

    std::function<QCoro::Task<bool>()> queryClose;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QCoro::Task<> ask();
    bool m_allowed = false;
};

} // namespace win
