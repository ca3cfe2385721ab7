/*
 * Registers three run functions with win::NamedProcedures, each under the exact text by which the
 * toolbar and menu must ask for it.
 */
#include "shell/SettingsProcedures.h"

#include "platform/win/NamedProcedures.h"
#include "shell/Fontes.h"
#include "shell/MeuPapelParede.h"
#include "shell/Temas.h"

namespace shell {

void registerSettingsProcedures()
{
    win::NamedProcedures::add(QStringLiteral("Temas"), runTemas);
    win::NamedProcedures::add(QStringLiteral("Fontes"), runFontes);
    win::NamedProcedures::add(QStringLiteral("MeuPapelParede"), runMeuPapelParede);
}

} // namespace shell
