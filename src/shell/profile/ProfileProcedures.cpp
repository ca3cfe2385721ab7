/*
 * Enters three profile procedures in the table of named procedures, so that they can be started by
 * a text name without the caller including their headers.
 */
#include "shell/profile/ProfileProcedures.h"

#include "shell/profile/MostraRegistro.h"
#include "shell/profile/PesquisaUsuarios.h"
#include "shell/profile/ProgramSetup.h"

#include "platform/win/NamedProcedures.h"

namespace shell {

void registerProfileProcedures()
{
    win::NamedProcedures::add(QStringLiteral("PesquisaUsuarios"), PesquisaUsuarios);
    win::NamedProcedures::add(QStringLiteral("ProgramSetup"), runProgramSetup);
    win::NamedProcedures::add(QStringLiteral("MostraRegistro"), runMostraRegistro);
}

} // namespace shell
