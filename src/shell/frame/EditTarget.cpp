#include "shell/frame/EditTarget.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

namespace shell {

namespace {

bool isMenu(const QObject *object)
{
    return qobject_cast<const QMenuBar *>(object) || qobject_cast<const QMenu *>(object);
}

} // namespace

EditTarget::EditTarget(QObject *parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

bool EditTarget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched->isWidgetType() && !isMenu(watched)) {
        m_control = static_cast<QWidget *>(watched);
        m_selectionStart = -1;
    } else if (event->type() == QEvent::FocusAboutToChange && watched == m_control) {
        // Noted before the entry clears its selection on the way out.
        if (const auto *entry = qobject_cast<const QLineEdit *>(watched)) {
            m_selectionStart = entry->selectionStart();
            m_selectionLength = entry->selectionLength();
        }
    }
    return QObject::eventFilter(watched, event);
}

QWidget *EditTarget::take()
{
    QWidget *focused = QApplication::focusWidget();
    if (focused && !isMenu(focused))
        return focused;
    auto *entry = qobject_cast<QLineEdit *>(m_control.data());
    if (entry && !entry->hasSelectedText() && m_selectionStart >= 0)
        entry->setSelection(m_selectionStart, m_selectionLength);
    return m_control;
}

} // namespace shell
