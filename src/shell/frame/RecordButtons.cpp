/*
 * Binds each toolbar action to the shared record toolbar: the action's number comes from a
 * property, its state is copied once, and later changes arrive by signal.
 */
#include "shell/frame/RecordButtons.h"

#include "shell/frame/FrameMenu.h"

#include "platform/win/browse/RecordToolbar.h"

#include <QAction>

namespace shell {

void RecordButtons::follow(const QList<QAction *> &buttons)
{
    auto &toolbar = win::RecordToolbar::instance();
    for (QAction *action : buttons) {
        const int number = action->property(FrameMenu::buttonProperty).toInt();
        if (number < win::RecordToolbar::first || number > win::RecordToolbar::last)
            continue;
        action->setEnabled(toolbar.isEnabled(number)); // none active yet: greyed
        // The action is the connection's context object, so deleting it ends the connection and
        // the captured pointer is not used afterwards. An empty tip keeps the previous one.
        QObject::connect(&toolbar, &win::RecordToolbar::changed, action,
                         [action, number, &toolbar](int button) {
                             if (button != number)
                                 return;
                             action->setEnabled(toolbar.isEnabled(number));
                             if (const QString tip = toolbar.tip(number); !tip.isEmpty())
                                 action->setToolTip(tip);
                         });
    }
}

} // namespace shell
