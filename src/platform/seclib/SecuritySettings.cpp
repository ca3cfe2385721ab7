/*
 * Loads the login settings from one section of an INI file, writing each missing key back with its
 * initial value, and keeps the two times within workable limits.
 */
#include "platform/seclib/SecuritySettings.h"

#include "platform/rt/Ini.h"

#include <algorithm>

namespace seclib {

namespace {

const QString section = QStringLiteral("Seguranca");

QString readOrWrite(const QString &fileName, const QString &key, const QString &initial)
{
    // A marker passed as the default: getting it back shows that the key is missing, even where
    // the initial value equals what a user might enter.
    const QString missing = QStringLiteral("\x01");
    QString value = rt::getIni(section, key, missing, fileName);
    if (value == missing) {
        rt::putIni(section, key, initial, fileName);
        value = initial;
    }
    return value.trimmed();
}

int readNumber(const QString &fileName, const QString &key, int initial, int lowest)
{
    bool ok = false;
    const int value = readOrWrite(fileName, key, QString::number(initial)).toInt(&ok);
    // Text that is no number gives the initial value, and a number that is too low is raised: for
    // the expiry "abc" gives 180 and "10" gives 30. The file itself is not corrected.
    return ok ? std::max(value, lowest) : initial;
}

} // namespace

QString SecuritySettings::fileName()
{
    return QStringLiteral(".\\SEGURANCA.INI");
}

SecuritySettings SecuritySettings::load(const QString &fileName)
{
    SecuritySettings s;
    s.superUserCode =
        readOrWrite(fileName, QStringLiteral("CodigoSuperUsuario"), QStringLiteral("RTB-WXN"));
    s.firstUserLogin =
        readOrWrite(fileName, QStringLiteral("LoginPrimeiroUsuario"), QStringLiteral("PHJ"));
    s.firstUserPassword =
        readOrWrite(fileName, QStringLiteral("SenhaPrimeiroUsuario"), QStringLiteral("PHJ"));
    s.firstUserName = readOrWrite(fileName, QStringLiteral("NomePrimeiroUsuario"),
                                  QStringLiteral("Administrador do Sistema"));
    // Read before the heartbeat, whose upper limit is a third of it: an expiry of 30 turns a
    // heartbeat of 60 into 10.
    s.sessionExpirySeconds =
        readNumber(fileName, QStringLiteral("ExpiraSessaoSegundos"), s.sessionExpirySeconds, 30);
    s.heartbeatSeconds =
        readNumber(fileName, QStringLiteral("PresencaSegundos"), s.heartbeatSeconds, 5);
    // A station must say it is there well before it counts as gone.
    s.heartbeatSeconds = std::min(s.heartbeatSeconds, s.sessionExpirySeconds / 3);
    return s;
}

} // namespace seclib
