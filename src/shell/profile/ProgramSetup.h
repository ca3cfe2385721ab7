#pragma once

#include "shell/WindowProcedure.h"

class QCheckBox;
class QLineEdit;

namespace shell {

// "Parâmetros de acesso": the data folder the next start-up uses without asking
// (GLO:DefaultPath) and whether it does (GLO:SetDefaultPath). The controls act on the
// two globals at once; OK and Cancel only close. The frame stores them at its close.
class ProgramSetup : public WindowProcedure
{
public:
    ProgramSetup();

protected:
    void createControls(ProcedureWindow &window) override;
    void opened() override;
    void refreshControls() override;

private:
    void pathTyped();
    void askPath();
    void relativeToggled(bool on);
    void makeRelativeWhenTicked();

    QLineEdit *m_path = nullptr;
    QCheckBox *m_relative = nullptr;
    QCheckBox *m_fixed = nullptr;
};

QCoro::Task<> runProgramSetup();

} // namespace shell
