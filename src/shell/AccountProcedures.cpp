/*
 * Ties three account window names to the functions that run them; the names must match exactly
 * what callers look up.
 */
#include "shell/AccountProcedures.h"

#include "platform/win/NamedProcedures.h"
#include "shell/SobreOSistema.h"
#include "shell/Troca_senha.h"
#include "shell/VerificaAtualizacoes.h"

namespace shell {

void registerAccountProcedures()
{
    win::NamedProcedures::add(QStringLiteral("Troca_senha"), runTrocaSenha);
    win::NamedProcedures::add(QStringLiteral("VerificaAtualizacoes"), runVerificaAtualizacoes);
    win::NamedProcedures::add(QStringLiteral("SobreOSistema"), runSobreOSistema);
}

} // namespace shell
