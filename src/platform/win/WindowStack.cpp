/*
 * Holds one context's open windows in a list and makes all but the last opened wait. push and
 * remove both end in update, which sets each window's waiting state afresh. The entries are
 * QPointers, so a destroyed window turns null and windows() leaves it out; top and the closing
 * methods work on that filtered copy, which stays as it is while remove shrinks the real list.
 */
#include "WindowStack.h"

#include "Contexts.h"
#include "Window.h"
#include "platform/rt/Context.h"

namespace win {

WindowStack &WindowStack::of(rt::Context &context)
{
    return context.slot<WindowStack>();
}

QList<Window *> WindowStack::windows() const
{
    QList<Window *> result;
    for (const auto &window : m_windows)
        if (window)
            result.append(window);
    return result;
}

Window *WindowStack::top() const
{
    const auto list = windows();
    return list.isEmpty() ? nullptr : list.last();
}

Window *WindowStack::working() const
{
    const auto list = windows();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->takesPostedEvents())
            return *it;
    return nullptr;
}

void WindowStack::closeAll()
{
    const auto list = windows();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (QPointer<Window> window = *it)
            window->close();
}

void WindowStack::closeAbove(Window *window)
{
    const auto list = windows();
    const auto index = list.indexOf(window);
    if (index < 0)
        return;
    // With A, B and C open in that order, closing above A closes C and then B.
    for (auto i = list.size() - 1; i > index; --i)
        if (QPointer<Window> above = list[i])
            above->close();
}

void WindowStack::push(Window *window)
{
    m_windows.append(window);
    update();
}

void WindowStack::remove(Window *window)
{
    m_windows.removeAll(window);
    m_windows.removeIf([](const QPointer<Window> &entry) { return entry.isNull(); });
    update();
    Contexts::windowClosed();
}

void WindowStack::update()
{
    Window *current = top();
    for (const auto &window : windows())
        window->setWaiting(window != current);
}

} // namespace win
