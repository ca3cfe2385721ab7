/*
 * Fills the slots of the single win::BrowseServices instance with lambdas that forward to the data
 * layer, the login library, the help tips and the icon folder. The browse code calls the slots and
 * so needs no knowledge of the shell behind them. The lambdas capture nothing, so nothing local
 * has to outlive this call.
 */
#include "shell/browse/BrowseServicesSetup.h"

#include "data/FileUse.h"
#include "data/integrity/CascadeRoutines.h"
#include "data/opening/OpenDataFile.h"
#include "data/opening/ShowFileWarning.h"
#include "data/opening/TakeDataFile.h"

#include "shell/IconFolder.h"
#include "shell/ShellGlobals.h"

#include "platform/help/HelpTips.h"
#include "platform/seclib/AccessCheck.h"
#include "platform/seclib/SecLib.h"
#include "platform/win/browse/BrowseServices.h"

namespace shell {

void installBrowseServices()
{
    auto &services = win::BrowseServices::instance();
    services.warning = [](int number, QString text1, QString text2) {
        return data::ShowFileWarning(number, std::move(text1), std::move(text2));
    };
    services.take = [](files::DataFile &file) { return data::TakeDataFile(file); };
    services.release = [](files::DataFile &file) { data::FileUse::release(file); };
    services.update = [](files::DataFile &file) { return data::CascadeUpdate(file, 1); };
    services.erase = [](files::DataFile &file) { return data::CascadeDelete(file); };
    services.rights = [](const QString &accessName) {
        // The login handle is read at each query and not captured at installation, so a query
        // after a change of login uses the new handle.
        return unsigned(seclib::ds_Allowed(ShellGlobals::loginHandle, accessName));
    };
    // Rights that could not be read end the asking window as a file that cannot be opened.
    seclib::setFileFailureWarning([](QString file) -> QCoro::Task<> {
        // The file name is a by-value parameter, so it stays in the coroutine's frame.
        co_await data::ShowFileFailure(std::move(file), data::FileErrorState::current());
    });
    services.saveLinkKeys = [](files::DataFile &file) { data::SaveLinkKeys(file); };
    services.help = [](QWidget *control, const QString &kind, const QString &name,
                       const QString &procedure) {
        help::HelpTips::showTip(control, kind, name, procedure);
    };
    services.icon = [](const QString &file) { return IconFolder::icon(file); };
}

} // namespace shell
