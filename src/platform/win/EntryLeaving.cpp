#include "EntryLeaving.h"

#include "FocusHooks.h"
#include "RefusedClick.h"
#include "Window.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <memory>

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
    // One check an entry: what an action takes first is never a choice between two.
    for (auto *watching : control->findChildren<EntryLeaving *>(Qt::FindDirectChildrenOnly))
        if (watching->m_window == &window) {
            Q_ASSERT_X(false, "EntryLeaving::watch", "a second check on one entry");
            watching->m_check = std::move(check);
            return;
        }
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
    FocusHooks::add(control, this, [this](QFocusEvent &event) { return onFocus(event); });
    // The keyboard may go elsewhere first and come back to another control of the window
    // (Tab past the last control of a frame's child): that leaves the entry too.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (m_pending && now && now != m_control && !m_inFocusOut && m_window &&
            m_window->isOpen() && !m_window->isWaiting() && Window::containing(now) == m_window)
            leave();
    });
}

std::function<void()> EntryLeaving::onFocus(QFocusEvent &event)
{
    if (event.type() != QEvent::FocusOut)
        return {};
    // The entry's own handling runs in between, so that what it says (its editing
    // finished) is known to come from this focus change and its reason.
    m_inFocusOut = true;
    m_heard = false;
    m_reason = event.reason();
    auto leaving = std::make_shared<RefusedClick::Leaving>(m_reason == Qt::MouseFocusReason);
    return [this, leaving] {
        m_inFocusOut = false;
        // An entry that said it once, on the way to a menu, need not say it again.
        if (!m_heard && (m_pending || !m_signals) && leavesFor(m_reason))
            leave();
    };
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
