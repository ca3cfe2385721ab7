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
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn && watched->isWidgetType() && !isMenu(watched)) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (watched == m_control && reason == Qt::MenuBarFocusReason) {
            // Back from the menu bar (Alt, or an item chosen): the entry gets the
            // selection it had, before the chosen item acts on it.
            restoreSelection();
        } else {
            m_control = static_cast<QWidget *>(watched);
        }
        m_selectionStart = -1;
    } else if (type == QEvent::FocusAboutToChange && watched == m_control) {
        // Noted before the entry clears its selection on the way out.
        if (const auto *entry = qobject_cast<const QLineEdit *>(watched)) {
            m_selectionStart = entry->selectionStart();
            m_selectionLength = entry->selectionLength();
            m_cursor = entry->cursorPosition();
        }
    }
    return QObject::eventFilter(watched, event);
}

void EditTarget::restoreSelection()
{
    auto *entry = qobject_cast<QLineEdit *>(m_control.data());
    if (!entry || entry->hasSelectedText() || m_selectionStart < 0)
        return;
    // The caret where it was: at the start of a selection made leftwards.
    if (m_cursor == m_selectionStart)
        entry->setSelection(m_selectionStart + m_selectionLength, -m_selectionLength);
    else
        entry->setSelection(m_selectionStart, m_selectionLength);
}

QWidget *EditTarget::take()
{
    QWidget *focused = QApplication::focusWidget();
    if (focused && !isMenu(focused))
        return focused;
    restoreSelection();
    return m_control;
}

} // namespace shell
