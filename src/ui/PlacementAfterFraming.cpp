#include "ui/PlacementAfterFraming.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace ui {

PlacementAfterFraming::PlacementAfterFraming(QWidget *window, std::function<void()> place)
    : QObject(window->windowHandle()), m_window(window), m_place(std::move(place))
{
    window->windowHandle()->installEventFilter(this);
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
    if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
        watched->removeEventFilter(this);
        // After the window has taken the exposure: placing moves it, which it must see
        // as shown.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_window)
                    m_place();
                deleteLater();
            },
            Qt::QueuedConnection);
    }
    return false;
}

} // namespace ui
