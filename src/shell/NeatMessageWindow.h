#pragma once

#include "shell/ProcedureWindow.h"

namespace shell {

class NeatMessage;

// The message window's keys: Enter presses the focused button, Esc "&Cancela" when
// there is one, the arrow keys move between the buttons. Posted events pass it by to
// the window under the question.
class NeatMessageWindow : public ProcedureWindow
{
    Q_OBJECT

public:
    NeatMessageWindow(NeatMessage &message);
    bool takesPostedEvents() const override { return false; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    NeatMessage &m_message;
};

} // namespace shell
