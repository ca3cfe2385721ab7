#pragma once

#include "shell/WindowProcedure.h"

namespace shell {

// The backup reminder at the end of the frame's close: "&Sim" leaves "c" in GLO:Sinal,
// for the frame to start the backup program once its files are closed.
class Avisa_backup : public WindowProcedure
{
public:
    Avisa_backup();

protected:
    void createControls(ProcedureWindow &window) override;
};

QCoro::Task<> runAvisaBackup();

} // namespace shell
