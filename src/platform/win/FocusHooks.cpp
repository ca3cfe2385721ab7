/*
 * Runs the hooks' first parts on a control's focus event, delivers the event itself, then runs the
 * parts they returned, in the order added. One filter per control holds all hooks, so delivery
 * happens once.
 */
#include "FocusHooks.h"

#include <QFocusEvent>
#include <QWidget>

namespace win {

FocusHooks::FocusHooks(QWidget *control) : QObject(control), m_control(control)
{
    control->installEventFilter(this);
}

void FocusHooks::add(QWidget *control, QObject *owner, Before before)
{
    // Direct children only: a combo box's line edit may carry its own filter.
    auto *hooks = control->findChild<FocusHooks *>(QString(), Qt::FindDirectChildrenOnly);
    if (!hooks)
        hooks = new FocusHooks(control);
    hooks->m_hooks.push_back({owner, std::move(before)});
}

bool FocusHooks::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_control ||
        (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut))
        return false;
    auto &focus = *static_cast<QFocusEvent *>(event);
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> after;
    // By index: a hook may add another while it runs.
    for (size_t i = 0; i < m_hooks.size(); ++i)
        if (m_hooks[i].owner)
            if (auto then = m_hooks[i].before(focus))
                after.emplace_back(m_hooks[i].owner, std::move(then));
    if (after.empty())
        return false; // the control takes it on its usual way
    // Handling the event may delete the control and, as its child, this filter.
    const QPointer<FocusHooks> self = this;
    static_cast<QObject *>(m_control)->event(event); // QObject::event is public
    for (auto &[owner, then] : after)
        if (self && owner)
            then();
    // Already delivered above: false would make the control handle it twice.
    return true;
}

} // namespace win
