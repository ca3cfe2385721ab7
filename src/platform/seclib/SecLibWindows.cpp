/*
 * Opens the security windows for the program and waits until they close. The public functions are
 * coroutines: the window is a local that stays alive across the co_await on closed(), so its
 * result can still be read afterwards. ds_ChangeLoginEx() with a login and ds_ChangePasswordEx()
 * work on the texts they are given, without an entry window of their own.
 */
#include "platform/seclib/SecLibWindows.h"

#include "platform/seclib/AccessCheck.h"
#include "platform/seclib/ConnectedUsersWindow.h"
#include "platform/seclib/LockScreenWindow.h"
#include "platform/seclib/LoginWindow.h"
#include "platform/seclib/PasswordChangeWindow.h"
#include "platform/seclib/PasswordHash.h"
#include "platform/seclib/Security.h"
#include "platform/seclib/UserMaintenanceWindow.h"
#include "platform/win/Frame.h"
#include "platform/win/Message.h"

#include <QLineEdit>
#include <QMdiArea>

namespace seclib {

namespace {

// Inside the frame when there is one, as its other windows.
void show(win::Window &window)
{
    win::Frame *frame = win::Frame::instance();
    window.open(frame ? frame->mdiArea() : nullptr);
}

// A window of its own: the window layer opens it over the window that asks, or in the
// middle of the screen.
void openCentred(win::Window &window)
{
    window.adjustSize();
    window.open();
}

} // namespace

QCoro::Task<bool> ds_ChangeLoginEx(int32_t handle, QString login, QString password)
{
    auto &security = Security::instance();
    // Trimming only decides whether a login was given; changeLogin() gets the text as it came.
    // This path makes a single attempt and shows no message for a refusal, so the caller has to
    // act on the false result.
    if (!login.trimmed().isEmpty()) {
        const bool changed = security.changeLogin(handle, login, password);
        PasswordHash::wipe(password);
        if (changed && security.passwordChangeRequired(handle))
            co_await ds_RequirePasswordChange(handle);
        co_return changed;
    }
    LoginWindow window(handle);
    openCentred(window); // a window of its own: the frame may be waiting behind it
    co_await window.closed();
    co_return window.accepted();
}

QCoro::Task<bool> ds_RequirePasswordChange(int32_t handle)
{
    // With nothing to replace, the answer is whether the handle is logged in, so a handle without
    // a login does not come back as true.
    if (!Security::instance().passwordChangeRequired(handle))
        co_return Security::instance().isLoggedIn(handle);
    PasswordChangeWindow window(handle);
    openCentred(window);
    co_await window.closed();
    co_return window.changed();
}

QCoro::Task<int> ds_ChangePasswordEx(int32_t handle, int32_t, QString oldPassword,
                                     QString newPassword, QString verifyPassword)
{
    const PasswordChange result =
        Security::instance().changePassword(handle, oldPassword, newPassword, verifyPassword);
    // The parameters are taken by value, so these are the coroutine's own copies, wiped before the
    // message below can suspend it.
    for (QString *secret : {&oldPassword, &newPassword, &verifyPassword})
        PasswordHash::wipe(*secret);
    if (result != PasswordChange::Changed)
        co_await win::message(passwordChangeText(result, Security::instance().lastError()),
                              QStringLiteral("Aviso"), win::Icon::Warning);
    co_return static_cast<int>(result);
}

QCoro::Task<> ds_LockScreen(int32_t handle)
{
    // Without a login there is no user whose password could open the lock again.
    if (!Security::instance().isLoggedIn(handle))
        co_return;
    LockScreenWindow window(handle);
    openCentred(window);
    window.passwordEntry->setFocus();
    co_await window.closed();
}

QCoro::Task<> ds_CurrentlyLoggedIn()
{
    ConnectedUsersWindow window;
    show(window);
    co_await window.closed();
}

QCoro::Task<> ds_operatorbrowse(int32_t handle)
{
    // The right is checked before the window is built, so a refused user does not see the
    // maintenance window at all.
    if (!co_await checkAccess(handle, Security::maintenanceAccessName()))
        co_return;
    UserMaintenanceWindow window(handle);
    show(window);
    co_await window.closed();
}

} // namespace seclib
