#include "platform/win/PlacementAfterFraming.h"

#include "platform/win/DesktopPlacement.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace win {

namespace {

constexpr int pollMilliseconds = 50;
// Ten seconds: a loaded station's window manager can take seconds to frame a window.
constexpr int mostChecks = 200;
constexpr int settlingChecks = 20; // a second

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
    if (DesktopPlacement::frameKnown(*window))
        return; // framed already: the placement just made stands
    QWindow *handle = window->windowHandle();
    if (!handle)
        return; // no native window yet: making one early would move its reported place
    // One watch a window: a later placement replaces the earlier one's.
    for (auto *earlier : handle->findChildren<PlacementAfterFraming *>(Qt::FindDirectChildrenOnly))
        earlier->deleteLater();
    auto *watcher = new PlacementAfterFraming(window, std::move(place));
    if (handle->isExposed()) // shown, its frame still on its way
        watcher->m_poll.start();
}

bool PlacementAfterFraming::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed() &&
        !m_poll.isActive() && m_window) {
        watched->removeEventFilter(this);
        m_poll.start();
    }
    return false;
}

void PlacementAfterFraming::check()
{
    if (!m_window) {
        m_poll.stop();
        deleteLater();
        return;
    }
    // The window manager moves the client as it frames it (by the frame's size, or to
    // where it puts new windows): that is no move of the user's, so the frame is awaited
    // whatever the client's place does meanwhile.
    const bool framed = DesktopPlacement::frameKnown(*m_window);
    if (!framed && ++m_checks < mostChecks)
        return;
    // Placed again with the frame it really has: a window wholly on a screen stays where
    // it is (moved there by the user or not); one whose frame overhangs an edge comes in.
    // Once more at each poll for a second: the window manager may still settle the frame
    // where the client was first put after the first placement with it.
    if (framed)
        m_place();
    if (framed && ++m_settling < settlingChecks)
        return;
    m_poll.stop();
    deleteLater();
}

} // namespace win
