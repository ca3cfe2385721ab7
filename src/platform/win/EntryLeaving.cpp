#include "EntryLeaving.h"

#include "RefusedClick.h"
#include "Window.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>

namespace win {

namespace {

// Run as a handler of the window: a refusal inside a click's move of the keyboard takes the
// rest of that click away.
QCoro::Task<> checked(EntryLeaving::Check check)
{
    const bool accepted = co_await check();
    if (!accepted)
        RefusedClick::refused();
}

} // namespace

void EntryLeaving::watch(Window &window, QWidget *control, Check check)
{
    new EntryLeaving(window, control, std::move(check));
}

EntryLeaving *EntryLeaving::holding(const Window &window, QWidget *focused)
{
    for (QWidget *w = focused; w && w != &window; w = w->parentWidget())
        for (auto *watching : w->findChildren<EntryLeaving *>(Qt::FindDirectChildrenOnly))
            if (watching->m_window == &window)
                return watching;
    return nullptr;
}

EntryLeaving::Check EntryLeaving::takeNow()
{
    m_pending = false;
    return m_check;
}

EntryLeaving::EntryLeaving(Window &window, QWidget *control, Check check)
    : QObject(control), m_window(&window), m_control(control), m_check(std::move(check))
{
    QLineEdit *edit = qobject_cast<QLineEdit *>(control);
    if (auto *box = qobject_cast<QComboBox *>(control))
        edit = box->lineEdit();
    if (edit) {
        connect(edit, &QLineEdit::editingFinished, this, &EntryLeaving::finished);
        m_signals = true;
    } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(control)) {
        connect(spin, &QAbstractSpinBox::editingFinished, this, &EntryLeaving::finished);
        m_signals = true;
    }
    control->installEventFilter(this);
    // The keyboard may go elsewhere first and come back to another control of the window
    // (Tab past the last control of a frame's child): that leaves the entry too.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (m_pending && now && now != m_control && !m_inFocusOut && m_window &&
            m_window->isOpen() && !m_window->isWaiting() && Window::containing(now) == m_window)
            leave();
    });
}

bool EntryLeaving::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_control || event->type() != QEvent::FocusOut)
        return QObject::eventFilter(watched, event);
    // The entry's own handling runs inside, so that what it says (its editing finished)
    // is known to come from this focus change and its reason.
    m_inFocusOut = true;
    m_heard = false;
    m_reason = static_cast<QFocusEvent *>(event)->reason();
    const RefusedClick::Leaving leaving(m_reason == Qt::MouseFocusReason);
    const QPointer<EntryLeaving> self = this;
    static_cast<QObject *>(m_control)->event(event); // QObject::event is public
    if (!self)
        return true;
    m_inFocusOut = false;
    // An entry that said it once, on the way to a menu, need not say it again.
    if (!m_heard && (m_pending || !m_signals) && leavesFor(m_reason))
        leave();
    return true;
}

void EntryLeaving::finished()
{
    if (m_inFocusOut) {
        m_heard = true;
        if (!leavesFor(m_reason)) {
            m_pending = true;
            return;
        }
    } else if (!m_window || m_window->isWaiting()) {
        m_pending = true;
        return;
    }
    leave();
}

bool EntryLeaving::leavesFor(int reason) const
{
    if (reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason ||
        reason == Qt::ActiveWindowFocusReason)
        return false;
    if (!m_window || m_window->isWaiting() || !m_window->isOpen())
        return false;
    // Another window (a child of the frame opened by a menu) took the keyboard.
    QWidget *now = QApplication::focusWidget();
    return now && Window::containing(now) == m_window;
}

void EntryLeaving::leave()
{
    m_pending = false;
    if (m_window && m_window->isOpen())
        m_window->run([check = m_check]() { return checked(check); });
}

} // namespace win
