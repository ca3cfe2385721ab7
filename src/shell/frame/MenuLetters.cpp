#include "shell/frame/MenuLetters.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcutEvent>

namespace shell {

MenuLetters::MenuLetters(QMenuBar *bar) : QObject(bar), m_bar(bar)
{
    qApp->installEventFilter(this);
}

bool MenuLetters::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Shortcut || !m_bar || watched == m_bar || !watched->isWidgetType())
        return false;
    if (static_cast<QWidget *>(watched)->window() != m_bar->window())
        return false;
    const QKeySequence key = static_cast<QShortcutEvent *>(event)->key();
    for (QAction *item : m_bar->actions()) {
        if (item->menu() && item->isVisible() && item->isEnabled() &&
            QKeySequence::mnemonic(item->text()) == key) {
            m_bar->setActiveAction(item);
            return true;
        }
    }
    return false;
}

} // namespace shell
