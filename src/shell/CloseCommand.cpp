#include "shell/CloseCommand.h"

#include <QAction>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QMenu>

namespace shell {

void removeCloseCommand(QWidget *window)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget())) {
        sub->setWindowFlag(Qt::WindowCloseButtonHint, false);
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
        return;
    }
    if (window->isWindow()) {
        window->setWindowFlag(Qt::WindowCloseButtonHint, false);
        window->show();
    }
}

} // namespace shell
