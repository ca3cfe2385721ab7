#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <cstdint>

// The calls of the login library that show windows or messages; each runs on the
// caller's context and resumes when its window has closed.
namespace seclib {

// Another user takes the handle over: with a login and password given they are
// tried directly, otherwise the login window asks for them. True when changed.
QCoro::Task<bool> ds_ChangeLoginEx(int32_t handle, QString login = {}, QString password = {});

// After a login: a user on its initial password must replace it now. True when the
// user may go on (nothing to change, or changed).
QCoro::Task<bool> ds_RequirePasswordChange(int32_t handle);

// The password change of the program's own window: 0 when changed; a refusal is
// shown here and its PasswordChange value returned.
QCoro::Task<int> ds_ChangePasswordEx(int32_t handle, int32_t flag, QString oldPassword,
                                     QString newPassword, QString verifyPassword);

QCoro::Task<> ds_LockScreen(int32_t handle);
QCoro::Task<> ds_CurrentlyLoggedIn();
QCoro::Task<> ds_operatorbrowse(int32_t handle);

} // namespace seclib
