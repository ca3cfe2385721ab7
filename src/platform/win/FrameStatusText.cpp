#include "FrameStatusText.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>

namespace win {

FrameStatusText::FrameStatusText(QMainWindow *main) : QObject(main), m_main(main)
{
    m_main->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // A menu shows the texts of its own items; a window losing the keyboard to
        // nothing keeps what was shown.
        if (now && !qobject_cast<QMenu *>(now) && !qobject_cast<QMenuBar *>(now)) {
            m_pointerMoved = false;
            showResting();
        }
    });
    qApp->installEventFilter(this); // the mouse's moves only
    // The menus are built after the frame: watched once they are there.
    QTimer::singleShot(0, this, [this] { watchMenus(); });
}

QString FrameStatusText::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (!w->statusTip().isEmpty())
            return w->statusTip();
        if (w->isWindow())
            break;
    }
    return QString();
}

bool FrameStatusText::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        const QPointF at = static_cast<QMouseEvent *>(event)->globalPosition();
        if (at != m_pointer) {
            m_pointer = at;
            m_pointerMoved = true;
        }
        return false;
    }
    if (watched == m_main && event->type() == QEvent::StatusTip) {
        // A highlighted item or a control the mouse moved onto names itself; when it
        // has nothing to say (or the mouse leaves it), the control with the keyboard does.
        const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
        if (!tip.isEmpty() && (m_pointerMoved || menuActive()))
            show(tip);
        else if (menuActive())
            show(QString());
        else
            showResting();
        return true;
    }
    if (event->type() == QEvent::Hide && qobject_cast<QMenu *>(watched)) {
        // A menu closed by a choice or a click elsewhere: the keyboard's control again.
        QTimer::singleShot(0, this, [this] {
            if (!menuActive())
                showResting();
        });
    } else if (event->type() == QEvent::FocusOut && qobject_cast<QMenuBar *>(watched)) {
        QTimer::singleShot(0, this, [this] {
            if (!menuActive())
                showResting();
        });
    }
    return QObject::eventFilter(watched, event);
}

void FrameStatusText::showResting()
{
    if (menuActive())
        return;
    QWidget *focused = QApplication::focusWidget();
    // Only a control of the frame's own windows speaks in the frame's bar.
    const bool inFrame = focused && focused->window() == m_main->window();
    show(inFrame ? of(focused) : QString());
}

void FrameStatusText::show(const QString &text)
{
    // A frame without a bar gets none for it.
    auto *bar = m_main->findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar)
        return;
    if (text.isEmpty())
        bar->clearMessage(); // the bar's own zones come back
    else if (bar->currentMessage() != text)
        bar->showMessage(text);
}

bool FrameStatusText::menuActive() const
{
    return qobject_cast<QMenu *>(QApplication::activePopupWidget()) ||
           qobject_cast<QMenuBar *>(QApplication::focusWidget());
}

void FrameStatusText::watchMenus()
{
    if (auto *bar = qobject_cast<QMenuBar *>(m_main->menuWidget())) {
        bar->installEventFilter(this);
        for (QMenu *menu : bar->findChildren<QMenu *>())
            menu->installEventFilter(this);
    }
}

} // namespace win
