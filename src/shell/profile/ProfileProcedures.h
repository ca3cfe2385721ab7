#pragma once

namespace shell {

// Makes the company profile ("PesquisaUsuarios"), the data access parameters
// ("ProgramSetup") and the status window ("MostraRegistro") known by name to the
// frame's menu, toolbar and opening.
void registerProfileProcedures();

} // namespace shell
