#pragma once

#include "shell/WindowProcedure.h"

namespace shell {

// "Escolha a Opção": a newcomer's way in besides the menu bar. Opened at start-up it
// first asks for the working stock room and posting date, until the frame's
// quick-access button has been used once.
class MenuPrincipal : public WindowProcedure
{
public:
    MenuPrincipal();

protected:
    void createControls(ProcedureWindow &window) override;
    QCoro::Task<> windowShown() override;
};

QCoro::Task<> runMenuPrincipal();

} // namespace shell
