#pragma once

namespace shell {

// Makes the password change, the update check and the about window known by name
// ("Troca_senha", "VerificaAtualizacoes", "SobreOSistema"), for the frame's menu.
void registerAccountProcedures();

} // namespace shell
