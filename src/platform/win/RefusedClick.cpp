#include "platform/win/RefusedClick.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace win {

namespace {

bool leavingByClick = false;

// Takes away the mouse events a control would get until the click's button is let go.
// A press that comes to a window afterwards is a new click, and passes.
class Swallow : public QObject
{
public:
    Swallow()
    {
        qApp->installEventFilter(this);
        // Left by something that brought no press (the wheel): nothing to take away.
        QTimer::singleShot(0, this, [this] {
            if (!m_pressed)
                finish();
        });
    }
    ~Swallow() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove)
            return false;
        const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
        if (press && m_pressed) {
            finish(); // a new click
            return false;
        }
        if (!watched->isWidgetType())
            return false; // the window's, before it reaches a control
        if (press)
            m_pressed = true;
        else if (type == QEvent::MouseButtonRelease)
            finish();
        return true;
    }

private:
    void finish()
    {
        qApp->removeEventFilter(this);
        deleteLater();
    }

    bool m_pressed = false;
};

QPointer<Swallow> swallowing;

} // namespace

RefusedClick::Leaving::Leaving(bool byClick) : m_previous(leavingByClick)
{
    leavingByClick = byClick;
}

RefusedClick::Leaving::~Leaving()
{
    leavingByClick = m_previous;
}

void RefusedClick::refused()
{
    if (!leavingByClick || swallowing)
        return;
    swallowing = new Swallow;
}

} // namespace win
