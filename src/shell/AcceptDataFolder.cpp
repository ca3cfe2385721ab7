#include "shell/AcceptDataFolder.h"

#include "data/DataPathManager.h"
#include "data/PathMessageBox.h"
#include "platform/win/Message.h"

#include <cerrno>

namespace shell {

namespace {

QCoro::Task<int> showPathBox(const data::PathMessageBox &box)
{
    const win::Icon icon =
        box.icon == QLatin1String("warning") ? win::Icon::Warning : win::Icon::Information;
    const win::Message message(box.text, box.caption, icon, QString::number(box.buttons),
                               box.defaultButton);
    co_return co_await win::message(message);
}

} // namespace

QCoro::Task<int> showPathMessage(int number)
{
    const auto box = data::PathMessageBox::byNumber(number);
    if (!box)
        co_return 0;
    co_return co_await showPathBox(*box);
}

QCoro::Task<bool> acceptDataFolder(QString folder)
{
    data::DataPathManager &manager = data::DataPathManager::instance();
    manager.ClearAccepted();
    // As given: a folder whose name ends in a blank is another folder than the one without.
    if (folder.trimmed().isEmpty())
        co_return false;
    for (;;) {
        const rt::FolderCheck check = data::DataPathManager::CheckPath(folder);
        if (check.outcome == rt::FolderCheck::Refused) {
            // There, but refused: said once, and the folder is taken as it is, so that
            // each file says what the system makes of it. A file in the folder's place
            // holds no file at all: every one of them would only say so again.
            co_await showPathBox(data::PathMessageBox::refusal(folder, check));
            if (check.systemError == ENOTDIR)
                co_return false;
            break;
        }
        if (check.outcome == rt::FolderCheck::Folder)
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
