/*
 * Registers four procedures by name. The names are lookup keys: the quick-access tree finds
 * "Filial_a_Trabalhar" by this exact text, so a change here must be made there too.
 */
#include "shell/quick/QuickProcedures.h"

#include "shell/quick/Acesso_rapido.h"
#include "shell/quick/Filial_a_Trabalhar.h"
#include "shell/quick/Lembrete.h"
#include "shell/quick/MenuPrincipal.h"

#include "platform/win/NamedProcedures.h"

namespace shell {

void registerQuickProcedures()
{
    win::NamedProcedures::add(QStringLiteral("Filial_a_Trabalhar"), Filial_a_Trabalhar);
    win::NamedProcedures::add(QStringLiteral("MenuPrincipal"), runMenuPrincipal);
    win::NamedProcedures::add(QStringLiteral("Acesso_rapido"), runAcessoRapido);
    win::NamedProcedures::add(QStringLiteral("Lembrete"), runLembrete);
}

} // namespace shell
