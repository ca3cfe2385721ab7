#pragma once

#include <QObject>
#include <QPointer>

class QMenuBar;

namespace shell {

// While a window inside the frame has the keyboard, its own letters (buttons, prompts,
// tabs) win over the frame's menu titles: Alt+C presses a form's "&Cancela", not
// "&C-Relatórios". The frame's menus open with Alt alone (then the letter) or a click,
// and with Alt and their letter where the window has no control of that letter.
class MenuLetters : public QObject
{
public:
    explicit MenuLetters(QMenuBar *bar);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QMenuBar> m_bar;
};

} // namespace shell
