#pragma once

#include <QObject>
#include <QPointer>

class QMenuBar;

namespace shell {

// Alt and a letter of the frame's menus opens that menu, even where a control of the
// active window inside the frame claims the same letter (a browse's "&Ajuda"); that
// control is still reached by the mouse and its own keys.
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
