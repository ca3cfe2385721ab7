/*
 * Holds the maker's contact texts as constants and reads the web address from the settings at each
 * call, so a changed setting is seen without a restart.
 */
#include "shell/profile/MakerContact.h"

#include "shell/VerificaAtualizacoes.h"

#include "platform/rt/Ini.h"

namespace shell {

const QString MakerContact::company = QStringLiteral("Trevolandime Sistemas de Gestão Ltda");
const QString MakerContact::address = QStringLiteral("Rua das Palmeiras, 1500 - Sala 12");
const QString MakerContact::district = QStringLiteral("Centro");
const QString MakerContact::city = QStringLiteral("Curitiba");
const QString MakerContact::state = QStringLiteral("PR");
// Stored without the dash, which the form's picture supplies: 80010000 is shown as 80010-000.
const QString MakerContact::postalCode = QStringLiteral("80010000");
const QString MakerContact::phone = QStringLiteral("4130305050");
const QString MakerContact::taxNumber = QStringLiteral("12345678000195");
const QString MakerContact::municipalRegistration = QStringLiteral("10203040");
const QString MakerContact::supportMail = QStringLiteral("suporte@trevolandime.com.br");

QString MakerContact::webAddress()
{
    // A missing entry falls back to an empty text, and trimming makes an entry of blanks count as
    // empty too.
    return rt::getIni(QLatin1String(VerificaAtualizacoes::settingsSection), QStringLiteral("Site"),
                      QString(), QStringLiteral(".\\TREVOLANDIME.INI"))
        .trimmed();
}

} // namespace shell
