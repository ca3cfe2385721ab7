/*
 * Gives the program its plain ds_ functions over the one Security object, mostly by passing the
 * arguments on. Start-up calls ds_Configure() and then ds_SetTableLocation(); ds_Close() is the
 * shutdown. A login yields a handle that later calls take, and the state behind it lives in
 * Security, not here.
 */
#include "platform/seclib/SecLib.h"

#include "platform/seclib/FilesSecurityStore.h"
#include "platform/seclib/Security.h"

namespace seclib {

namespace {

Security &security()
{
    return Security::instance();
}

// Handle 0 means the process's current login. The ds_Current functions go through here; the calls
// that check rights or change a password pass their handle on unchanged.
int32_t handleOrCurrent(int32_t handle)
{
    return handle != 0 ? handle : security().currentHandle();
}

} // namespace

void ds_Configure(const QString &settingsFile)
{
    security().setSettings(settingsFile.isEmpty() ? SecuritySettings::load()
                                                  : SecuritySettings::load(settingsFile));
}

bool ds_SetTableLocation(const QString &dataFolder)
{
    if (!security().setDataFolder(dataFolder))
        return false;
    // Comes after the folder is accepted; ds_operatorbrowse() checks this same access name before
    // it opens the maintenance window.
    security().declareAccess(Security::maintenanceAccessName(), Security::maintenanceTemplate());
    return true;
}

std::vector<files::DataFile *> ds_DataFiles()
{
    return FilesSecurityStore::dataFiles();
}

void ds_SetSuperUser(const QString &code)
{
    security().setSuperUserCode(code);
}

void ds_SetLanguage(const QString &) {}

void ds_Close()
{
    security().shutdown();
}

int ds_CountUsers()
{
    return security().countUsers();
}

bool ds_InsertFirstUserFromSettings(const QString &application)
{
    const SecuritySettings &s = security().settings();
    // The count is tested first, so an installation that already has users does not reach the
    // insert.
    return ds_CountUsers() == 0 &&
           ds_InsertFirstUser(s.firstUserLogin, s.firstUserName, s.firstUserPassword, application);
}

QString ds_FirstUserHint()
{
    return security().firstUserHint();
}

QString ds_SuperUserCode()
{
    return security().settings().superUserCode;
}

bool ds_InsertFirstUser(const QString &login, const QString &name, const QString &password,
                        const QString &)
{
    return security().insertFirstUser(login, name, password);
}

// The application name and the option word go no further; Security gets login and password alone.
int32_t ds_LoginText(const QString &login, const QString &password, const QString &, int32_t)
{
    return security().login(login, password);
}

QString ds_LoginStoreError()
{
    return security().loginStoreError();
}

void ds_Logout(int32_t handle)
{
    security().logout(handle);
}

bool ds_PasswordChangeRequired(int32_t handle)
{
    return security().passwordChangeRequired(handle);
}

int32_t ds_Allowed(int32_t handle, const QString &accessName)
{
    return security().allowed(handle, accessName);
}

bool ds_DeclareAccess(const QString &accessName, const QString &rightsTemplate)
{
    return security().declareAccess(accessName, rightsTemplate);
}

// A handle without a login gets false before the declaration is tried, unlike ds_DeclareAccess(),
// which takes no handle and serves start-up.
bool ds_SetAccess(int32_t handle, const QString &accessName, const QString &rightsTemplate)
{
    // Declaring needs a logged-in user: the key works only inside the program.
    return security().isLoggedIn(handle) && security().declareAccess(accessName, rightsTemplate);
}

QString ds_SecwinMessageText(const QString &key)
{
    return Security::messageText(key);
}

QString ds_CurrentLogin(int32_t handle)
{
    return security().currentLogin(handleOrCurrent(handle));
}

QString ds_CurrentName(int32_t handle)
{
    return security().currentName(handleOrCurrent(handle));
}

int16_t ds_CurrentUserId(int32_t handle)
{
    return security().userId(handleOrCurrent(handle));
}

// The cast keeps the enum's numbers, so 0 means changed and 3, for example, a mismatch. The
// strings remain the caller's to clear, whereas ds_ChangePasswordEx() wipes its own copies.
int ds_ChangePassword(int32_t handle, int32_t, const QString &oldPassword,
                      const QString &newPassword, const QString &verifyPassword)
{
    return static_cast<int>(
        security().changePassword(handle, oldPassword, newPassword, verifyPassword));
}

} // namespace seclib
