#pragma once

#include <QString>

namespace seclib {

// Why a password change was refused (0: changed).
enum class PasswordChange : int
{
    Changed = 0,
    NotLoggedIn = 1,
    WrongPassword = 2,
    Mismatch = 3,
    Empty = 4,
    TooLong = 5,
    SameAsOld = 6,
    StoreFailed = 7,
};

// The library's Portuguese text for a refusal ("|" starts a new line); a store that
// failed adds why (`storeError`, e.g. which file another station holds).
QString passwordChangeText(PasswordChange result, const QString &storeError = {});

} // namespace seclib
