/*
 * Keeps one shared table of service functions, filled on first use with plain versions that work
 * straight on the data file and a message box. Take and release form a pair over the file's use
 * count: the first take opens the file and the last release closes it.
 */
#include "platform/win/browse/BrowseServices.h"

#include "platform/files/DataFile.h"
#include "platform/files/FileErrors.h"
#include "platform/win/Message.h"

namespace win {

namespace {

QCoro::Task<int> plainWarning(int number, QString text1, QString text2)
{
    // Both texts go in with one arg call, so a "%3" inside text1 stays as it is.
    const QString text = QStringLiteral("Aviso %1: %2 %3").arg(number).arg(text1, text2);
    const int buttons = number == 16 || number == 18 || number == 33
                            ? Button::Yes | Button::No | Button::Cancel
                        : number == 23 ? Button::Yes | Button::No
                        : number == 32 ? Button::Ok | Button::Cancel
                                       : int(Button::Ok);
    const int answer = co_await message(text, QStringLiteral("Aviso"), Icon::Warning, buttons);
    co_return answer;
}

QCoro::Task<bool> plainTake(files::DataFile &file)
{
    // A failed open tries to create the file and then opens it again.
    if (file.useCount() == 0 && !file.isOpen() && !file.open())
        file.createIfMissing() && file.open();
    ++file.useCount();
    co_return true;
}

void plainRelease(files::DataFile &file)
{
    // The count is tested first, so a release without a take cannot bring it below zero.
    if (file.useCount() > 0 && --file.useCount() == 0)
        file.close();
}

QCoro::Task<int> plainUpdate(files::DataFile &file)
{
    if (file.put())
        co_return 0;
    co_return files::errorCode() == files::ChangedByOtherStation ? 2 : 1;
}

QCoro::Task<int> plainErase(files::DataFile &file)
{
    co_return file.deleteRecord() ? 0 : 1;
}

BrowseServices defaults()
{
    BrowseServices s;
    s.warning = plainWarning;
    s.take = plainTake;
    s.release = plainRelease;
    s.update = plainUpdate;
    s.erase = plainErase;
    s.saveLinkKeys = [](files::DataFile &) {};
    s.rights = [](const QString &) { return ~0u; };
    s.help = [](QWidget *, const QString &, const QString &, const QString &) {};
    s.icon = [](const QString &) { return QIcon(); };
    return s;
}

} // namespace

BrowseServices &BrowseServices::instance()
{
    static BrowseServices services = defaults();
    return services;
}

void BrowseServices::restoreDefaults()
{
    // Assigns into the same object, so references handed out by instance() stay valid.
    instance() = defaults();
}

} // namespace win
