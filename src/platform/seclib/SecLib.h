#pragma once

#include "platform/seclib/PasswordChange.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace files {
class DataFile;
}

// The calls the program makes to its login library, under the names its procedures
// use. They act on seclib::Security::instance().
namespace seclib {

// Start-up: the settings file, then where the tables live. With a folder the files
// are kept there (call it again after applying another data folder); with an empty
// path they follow the names that the data-path manager gives them, once they are
// registered with it (ds_DataFiles()).
void ds_Configure(const QString &settingsFile = {});
bool ds_SetTableLocation(const QString &dataFolder);
std::vector<files::DataFile *> ds_DataFiles();
void ds_SetSuperUser(const QString &code); // kept; grants no login and no right
void ds_SetLanguage(const QString &file);  // the texts are always Portuguese
void ds_Close();                           // shutdown: logs everyone out

int ds_CountUsers();
// The first user of a new installation, from the settings file; true when created.
bool ds_InsertFirstUserFromSettings(const QString &application);
// "Login: PHJ e Senha: PHJ, ambos em maiúsculas" while the first user keeps its
// initial password, empty after.
QString ds_FirstUserHint();
QString ds_SuperUserCode(); // from the settings file, for ds_SetSuperUser
bool ds_InsertFirstUser(const QString &login, const QString &name, const QString &password,
                        const QString &application);
// The handle of the accepted login, 0 when refused. The option word is accepted
// for the callers' sake and changes nothing.
int32_t ds_LoginText(const QString &login, const QString &password, const QString &application,
                     int32_t options = 0);
// After a login that gave 0 with the right login and password: why (e.g. another station
// holds the sessions file); empty when they were refused.
QString ds_LoginStoreError();
void ds_Logout(int32_t handle);
bool ds_PasswordChangeRequired(int32_t handle);

int32_t ds_Allowed(int32_t handle, const QString &accessName);
// Start-up: every access name with its template, so the maintenance window lists it.
bool ds_DeclareAccess(const QString &accessName, const QString &rightsTemplate);
bool ds_SetAccess(int32_t handle, const QString &accessName, const QString &rightsTemplate);
QString ds_SecwinMessageText(const QString &key);

QString ds_CurrentLogin(int32_t handle = 0); // 0: the process's current login
QString ds_CurrentName(int32_t handle = 0);
int16_t ds_CurrentUserId(int32_t handle = 0); // for AUD:User and NMC:USERID

// 0 when changed; otherwise a PasswordChange value. The flag is accepted and unused.
int ds_ChangePassword(int32_t handle, int32_t flag, const QString &oldPassword,
                      const QString &newPassword, const QString &verifyPassword);

} // namespace seclib
