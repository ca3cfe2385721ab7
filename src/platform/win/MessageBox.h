#pragma once

#include "Message.h"
#include "Window.h"

class QAbstractButton;

namespace win {

// The runtime's own message box: a window of the asking context (never application
// modal). Its buttons are named "Button<answer>" and carry the answer in the
// "answer" property; the text is the label "Text".
class MessageBox : public Window
{
    Q_OBJECT

public:
    explicit MessageBox(const Message &message, QWidget *parent = nullptr);

    int answer() const { return m_answer; }
    const Message &message() const { return m_message; }
    QList<QAbstractButton *> buttons() const { return m_buttons; }

    // Presses the button that gives this answer; false when there is none.
    bool press(int answer);
    bool takesPostedEvents() const override { return false; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Message m_message;
    QList<QAbstractButton *> m_buttons;
    int m_answer = NoAnswer;
    bool m_answered = false;
};

} // namespace win
