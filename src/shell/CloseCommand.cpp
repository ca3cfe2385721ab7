#include "shell/CloseCommand.h"

#include "platform/win/Window.h"

#include <QAction>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QWindow>

namespace shell {

namespace {

// Longer than the toolkit's pause after a child frame's resize.
constexpr int titleBarNotePause = 300;

} // namespace

void removeCloseCommand(QWidget *window)
{
    // Without CustomizeWindowHint the toolkit puts the default buttons back, close box
    // included.
    // Inside the frame the window is the child frame itself, or the widget it holds.
    auto *sub = qobject_cast<QMdiSubWindow *>(window);
    // Neither the frame's Ctrl+F4 nor the window manager's close reaches it any more.
    if (auto *own = qobject_cast<win::Window *>(sub ? sub->widget() : window))
        own->takeCloseCommandAway();
    if (!sub)
        sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    if (sub) {
        // The style draws an MDI child's close box with its system-menu button: both go,
        // the system menu itself stays (without its Close).
        Qt::WindowFlags flags = sub->windowFlags() | Qt::CustomizeWindowHint;
        flags &= ~(Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint);
        sub->setWindowFlags(flags);
        if (QMenu *menu = sub->systemMenu()) {
            const QList<QAction *> actions = menu->actions();
            for (int i = 0; i < actions.size(); ++i) {
                if (actions[i]->shortcut() != QKeySequence(QKeySequence::Close) &&
                    !actions[i]->text().contains(QLatin1String("Close")))
                    continue;
                menu->removeAction(actions[i]);
                if (i > 0 && actions[i - 1]->isSeparator())
                    menu->removeAction(actions[i - 1]);
                break;
            }
        }
        sub->show();
        // For a fifth of a second after a resize the child frame paints its title bar
        // from what it noted at the resize: a window just grown by a chosen font would go
        // on showing the close box, where a click presses the maximise button. Painted
        // again once that pause is over.
        QTimer::singleShot(titleBarNotePause, sub, [sub] { sub->update(); });
        return;
    }
    if (!window->isWindow())
        return;
    const Qt::WindowFlags flags =
        (window->windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint;
    QWindow *shown = window->isVisible() ? window->windowHandle() : nullptr;
    if (!shown) {
        window->setWindowFlags(flags);
        window->show();
        return;
    }
    // Set on a shown window the toolkit's way, the flags hide it and show it again: it
    // would lose the keyboard, and keys typed meanwhile would move its focus without its
    // entries ever being left.
    window->overrideWindowFlags(flags);
    shown->setFlags(flags);
}

} // namespace shell
