/*
 * Repeats a window's placement once its real frame is known. watch() attaches an object to the
 * native window, whose first exposure starts a timer; check() then waits for the frame, places the
 * window and ends the watch. The object belongs to the native window and goes with it.
 */
#include "ui/PlacementAfterFraming.h"

#include "platform/win/DesktopPlacement.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace ui {

namespace {

constexpr int pollMilliseconds = 50;
constexpr int mostChecks = 40; // two seconds

} // namespace

PlacementAfterFraming::PlacementAfterFraming(QWidget *window, std::function<void()> place)
    : QObject(window->windowHandle()), m_window(window), m_place(std::move(place))
{
    window->windowHandle()->installEventFilter(this);
    m_poll.setInterval(pollMilliseconds);
    connect(&m_poll, &QTimer::timeout, this, &PlacementAfterFraming::check);
}

void PlacementAfterFraming::watch(QWidget *window, std::function<void()> place)
{
    if (!window || !window->isWindow())
        return;
    QWindow *handle = window->windowHandle();
    if (!handle || handle->isExposed())
        return; // framed already: the placement just made stands
    // One watch a window: a later placement replaces the earlier one's.
    for (auto *earlier : handle->findChildren<PlacementAfterFraming *>(Qt::FindDirectChildrenOnly))
        earlier->deleteLater();
    new PlacementAfterFraming(window, std::move(place));
}

bool PlacementAfterFraming::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed() &&
        !m_poll.isActive() && m_window) {
        watched->removeEventFilter(this);
        m_shownAt = m_window->geometry();
        m_poll.start();
    }
    return false;
}

void PlacementAfterFraming::check()
{
    const bool moved = !m_window || m_window->geometry() != m_shownAt;
    // The order matters: a window that is gone counts as moved, so the pointer is not followed. At
    // the 40th check the wait ends and the window is placed even if its frame is still unknown.
    if (!moved && !win::DesktopPlacement::frameKnown(*m_window) && ++m_checks < mostChecks)
        return;
    m_poll.stop();
    if (!moved)
        m_place();
    deleteLater();
}

} // namespace ui
