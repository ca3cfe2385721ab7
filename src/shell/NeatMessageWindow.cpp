#include "shell/NeatMessageWindow.h"

#include "shell/NeatMessage.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace shell {

NeatMessageWindow::NeatMessageWindow(NeatMessage &message)
    : ProcedureWindow(message), m_message(message)
{}

void NeatMessageWindow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Its own focused button, also while the window manager has not yet made the box
        // active (keys typed meanwhile are handed to it).
        if (auto *button = qobject_cast<QAbstractButton *>(focusWidget());
            button && isAncestorOf(button))
            button->click();
        else // on the list: the default button, as a box's Enter always is
            m_message.pressDefault();
        return;
    case Qt::Key_Escape:
        m_message.pressCancel();
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
        focusNextPrevChild(false);
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
        focusNextPrevChild(true);
        return;
    default:
        ProcedureWindow::keyPressEvent(event);
    }
}

} // namespace shell
