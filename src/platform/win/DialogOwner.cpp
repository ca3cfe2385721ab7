#include "platform/win/DialogOwner.h"

#include "platform/win/Frame.h"
#include "platform/win/KeyboardOnShow.h"
#include "platform/win/Window.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace win {

namespace {

bool shown(const QWidget *window)
{
    return window && window->isVisible() && window->windowHandle();
}

// Dialogs that open while a procedure runs belong to the window it works in.
class ShownDialogs : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The show event comes before the window is mapped, in time for the window
        // manager to take it as the owner's dialog.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow() && widget->windowType() == Qt::Dialog) {
                const QWidget *asker = widget->parentWidget();
                if (!asker)
                    asker = Window::topOf(rt::Context::current());
                DialogOwner::keepAbove(*widget, asker);
                // A toolkit dialog takes the keyboard as the program's own windows do.
                if (!qobject_cast<Window *>(widget))
                    KeyboardOnShow::watch(*widget);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QWidget *DialogOwner::of(const QWidget *asker)
{
    QWidget *over = asker ? asker->window() : nullptr;
    if (!shown(over) && Frame::instance())
        over = Frame::instance()->window();
    return shown(over) ? over : nullptr;
}

void DialogOwner::keepAbove(QWidget &dialog, const QWidget *asker)
{
    QWidget *over = of(asker);
    if (!over || over == &dialog)
        return;
    dialog.winId();
    QWindow *handle = dialog.windowHandle();
    if (!handle || handle == over->windowHandle())
        return;
    // A shown parent the toolkit took from the dialog's own parent stays.
    if (QWindow *current = handle->transientParent(); current && current->isVisible())
        return;
    handle->setTransientParent(over->windowHandle());
}

void DialogOwner::install()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    qApp->installEventFilter(new ShownDialogs(qApp));
}

} // namespace win
