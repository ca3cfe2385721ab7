/*
 * Runs one session from login to logout, awaiting each window before the next step begins.
 */
#include "shell/MainStandIn.h"

#include "shell/Avisa_backup.h"
#include "shell/ShellGlobals.h"
#include "shell/SplashLogin.h"

#include "platform/seclib/SecLib.h"
#include "platform/win/Frame.h"

namespace shell {

QCoro::Task<> MainStandIn()
{
    // Zeroed first, so that a login window closed without a login leaves 0 and the session ends
    // before any frame opens.
    ShellGlobals::loginHandle = 0;
    co_await runSplashLogin();
    if (ShellGlobals::loginHandle == 0 || ShellGlobals::login.trimmed().isEmpty())
        co_return;
    {
        win::Frame frame;
        frame.setWindowTitle(QStringLiteral("Controle De Trevolandime"));
        frame.resize(1024, 700);
        frame.open();
        co_await frame.closed();
    }
    co_await runAvisaBackup();
    seclib::ds_Logout(ShellGlobals::loginHandle);
    ShellGlobals::loginHandle = 0;
}

} // namespace shell
