#include "shell/AcceptDataFolder.h"

#include "data/DataPathManager.h"
#include "data/PathMessageBox.h"
#include "platform/win/Message.h"

namespace shell {

QCoro::Task<int> showPathMessage(int number)
{
    const auto box = data::PathMessageBox::byNumber(number);
    if (!box)
        co_return 0;
    const win::Message message(box->text, box->caption, win::Icon::Information,
                               QString::number(box->buttons), box->defaultButton);
    co_return co_await win::message(message);
}

QCoro::Task<bool> acceptDataFolder(QString folder)
{
    data::DataPathManager &manager = data::DataPathManager::instance();
    manager.ClearAccepted();
    folder = folder.trimmed();
    if (folder.isEmpty())
        co_return false;
    for (;;) {
        if (data::DataPathManager::PathExists(folder))
            break;
        const int answer = co_await showPathMessage(1);
        if (!data::PathMessageBox::byNumber(1)->outcome(answer))
            co_return false;
        if (data::DataPathManager::CreatePath(folder))
            break;
        co_await showPathMessage(3);
    }
    manager.SetPathToData(folder);
    manager.SetAccepted();
    co_return true;
}

} // namespace shell
