#pragma once

#include <QString>

namespace seclib {

// The login library's settings, from "SEGURANCA.INI" in the program's folder
// (section "Seguranca"). Missing keys take the values the program always had and
// are written back, so the file shows what can be changed.
struct SecuritySettings
{
    QString superUserCode;
    QString firstUserLogin;
    QString firstUserPassword;
    QString firstUserName;
    int sessionExpirySeconds = 180; // a station not seen for this long is gone
    int heartbeatSeconds = 60;      // how often a station says it is still there

    static QString fileName(); // ".\SEGURANCA.INI"
    static SecuritySettings load(const QString &fileName = SecuritySettings::fileName());
};

} // namespace seclib
