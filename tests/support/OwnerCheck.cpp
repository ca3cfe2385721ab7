#include "OwnerCheck.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace owner_check {

namespace {

bool isFrame(const QWidget *widget)
{
    return widget->inherits("win::Frame");
}

bool frameShown()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (isFrame(top) && top->isVisible())
            return true;
    return false;
}

// Windows the window manager keeps above another: the toolkit passes the transient parent
// on for these kinds only.
bool transientKind(Qt::WindowType kind)
{
    return kind == Qt::Dialog || kind == Qt::Sheet || kind == Qt::Tool;
}

// `frameWasShown`: a frame was shown as the window showed (a box over a frame hidden to
// the taskbar has nothing to stay above).
void check(QWidget *window, bool frameWasShown)
{
    if (!window->isVisible() || !window->isWindow() || isFrame(window))
        return;
    const Qt::WindowType kind = window->windowType();
    if (kind == Qt::Popup || kind == Qt::ToolTip || kind == Qt::SplashScreen ||
        kind == Qt::SubWindow || kind == Qt::Desktop || kind == Qt::Drawer)
        return;
    QWindow *handle = window->windowHandle();
    QWindow *owner = handle ? handle->transientParent() : nullptr;
    const bool named = owner != nullptr;
    if (!named && !frameWasShown)
        return; // a procedure's first window in a test without the frame: nothing owns it
    if (named && transientKind(kind))
        return;
    ADD_FAILURE() << "window shown without an owner: \"" << window->windowTitle().toStdString()
                  << "\" (" << window->metaObject()->className() << " "
                  << window->objectName().toStdString() << ")"
                  << (named ? ", not of a dialog's kind" : ", none named");
}

class ShownWindows : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->isWindow()) {
            // Once the show is over: the owner is named while the window shows.
            QPointer<QWidget> window(static_cast<QWidget *>(watched));
            const bool frame = frameShown();
            QTimer::singleShot(0, qApp, [window, frame] {
                if (window)
                    check(window, frame);
            });
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void install()
{
    qApp->installEventFilter(new ShownWindows(qApp));
}

} // namespace owner_check
