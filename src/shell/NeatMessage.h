#pragma once

#include "shell/NeatMessageContent.h"
#include "shell/WindowProcedure.h"

#include "platform/win/Message.h"

#include <QList>

class QPushButton;

namespace shell {

// The program's message window, behind every message once installed as the message
// hook: Portuguese buttons, sized to its text, the caller's options for one message,
// and each answered text recorded in Messages and MesControls when their database can
// take it (else the record alone is skipped). While one is up, messages go to the
// runtime's own box.
class NeatMessage : public WindowProcedure
{
public:
    static constexpr const char *procedureName = "NeatMessage";
    static constexpr const char *textControl = "?LOC:Mensaje";

    explicit NeatMessage(const win::Message &message);

    // The hook: shows the message on the current context and answers the pressed
    // button's value (win::NoAnswer when the context closed it).
    static QCoro::Task<int> show(win::Message message);
    static void install(); // as the message hook
    static bool isUp();    // a message window is open somewhere

    int answer() const { return m_answer; }
    const NeatMessageContent &content() const { return m_content; }
    const QList<QPushButton *> &buttons() const { return m_buttons; }

protected:
    std::unique_ptr<ProcedureWindow> createWindow() override;
    void createControls(ProcedureWindow &window) override;
    void opened() override;
    QCoro::Task<> windowShown() override;
    QCoro::Task<bool> queryClose() override;

private:
    friend class NeatMessageWindow;
    QCoro::Task<> press(int index);
    QCoro::Task<> answerWith(int index);
    void timedOut();
    void pressCancel();
    void pressDefault();

    win::Message m_message;
    NeatMessageContent m_content;
    QList<QPushButton *> m_buttons;
    int m_answer = win::NoAnswer;
    bool m_answered = false;
};

} // namespace shell
