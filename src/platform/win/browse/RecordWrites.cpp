/*
 * Wraps the insert, delete and change of a record in numbered warnings, and loops while the user
 * asks for another try. These are coroutines that hold their arguments by reference, so the file,
 * the key map and the write function must outlive the awaited call.
 */
#include "platform/win/browse/RecordWrites.h"

#include "platform/files/DataFile.h"
#include "platform/files/FileErrors.h"
#include "platform/win/Message.h"
#include "platform/win/browse/BrowseServices.h"

#include <QApplication>

namespace win::recordwrites {

QCoro::Task<> warnInsertFailed(files::DataFile &file, const std::map<int, QString> &keyDescriptions)
{
    auto &services = BrowseServices::instance();
    // Code and key are both taken before the first suspension, as other file work may run while
    // the warning is open.
    const int code = files::errorCode();
    const int key = file.layout().keyIndex(files::errorKey());
    const auto description = keyDescriptions.find(key);
    if (code == files::DuplicateKey && description != keyDescriptions.end())
        co_await services.warning(24, description->second, QString());
    else
        co_await services.warning(14, file.label(), QString());
}

QCoro::Task<bool> add(files::DataFile &file, const std::map<int, QString> &keyDescriptions)
{
    if (file.add())
        co_return true;
    co_await warnInsertFailed(file, keyDescriptions);
    co_return false;
}

QCoro::Task<bool> removeConfirmed(files::DataFile &file)
{
    auto &services = BrowseServices::instance();
    const int confirm = co_await services.warning(32, QString(), QString());
    if (confirm != Button::Ok)
        co_return false;
    for (;;) {
        // Override cursors stack, so each set is paired with a restore before the warning or the
        // return.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const int result = co_await services.erase(file);
        QApplication::restoreOverrideCursor();
        if (result == 0)
            co_return true;
        const int again = co_await services.warning(18, file.label(), QString());
        if (again != Button::Yes)
            co_return false;
    }
}

QCoro::Task<int> change(files::DataFile &file, const std::function<QCoro::Task<int>()> &write)
{
    auto &services = BrowseServices::instance();
    for (;;) {
        // An empty `write` means the plain update of the file.
        const int result = write ? co_await write() : co_await services.update(file);
        if (result == 0)
            co_return 0;
        // Only result 1 is worth a retry; other failures come back as 2 without a warning.
        if (result != 1)
            co_return 2;
        const int answer = co_await services.warning(16, file.label(), QString());
        if (answer == Button::Yes)
            continue;
        co_return answer == Button::No ? 1 : 3;
    }
}

} // namespace win::recordwrites
