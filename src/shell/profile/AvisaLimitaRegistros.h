#pragma once

#include "shell/WindowProcedure.h"

namespace shell {

// The notice that the company profile takes one record only: a text and "&Sim";
// Enter presses the button whatever the Enter-as-Tab option says. Answers 2.
class AvisaLimitaRegistros : public WindowProcedure
{
public:
    AvisaLimitaRegistros();

    static const QString text;

protected:
    void createControls(ProcedureWindow &window) override;
};

QCoro::Task<> runAvisaLimitaRegistros();

} // namespace shell
