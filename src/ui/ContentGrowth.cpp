/*
 * Watches one window for layout requests, gathers a burst of them into one deferred check, and
 * calls the given function when the window is smaller than its minimum hint.
 */
#include "ui/ContentGrowth.h"

#include "ui/ContentScroll.h"

#include <QEvent>
#include <QLayout>
#include <QTimer>
#include <QWidget>

namespace ui {

ContentGrowth::ContentGrowth(QWidget *window, std::function<void()> grow)
    : QObject(window), m_window(window), m_grow(std::move(grow))
{
    window->installEventFilter(this);
}

bool ContentGrowth::eventFilter(QObject *watched, QEvent *event)
{
    // A control's size or visibility changed: the window's layout asks to be redone.
    if (watched == m_window && event->type() == QEvent::LayoutRequest && !m_pending) {
        m_pending = true;
        // Having this as context cancels the call if the object dies first.
        QTimer::singleShot(0, this, [this] {
            // Cleared before the check, so a request raised by m_grow can schedule another.
            m_pending = false;
            check();
        });
    }
    return QObject::eventFilter(watched, event);
}

void ContentGrowth::check()
{
    if (!m_window || !m_window->isVisible() || !m_window->layout() || ContentScroll::of(m_window))
        return;
    const QSize needed = m_window->minimumSizeHint();
    if (needed.width() > m_window->width() || needed.height() > m_window->height())
        m_grow();
}

} // namespace ui
