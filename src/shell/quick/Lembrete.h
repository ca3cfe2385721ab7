#pragma once

#include "shell/WindowProcedure.h"

class QCheckBox;

namespace shell {

// "Lembre-se": the three ways to get help, and a box that stops the reminder. Left
// only through "Saída"; GLO:lembrete goes to "GALVERO.INI" [Lembrete] at every close.
class Lembrete : public WindowProcedure
{
public:
    Lembrete();

    // [Lembrete] "Lembrete" of "GALVERO.INI": 1 when the reminder is switched off.
    static uint8_t stored();

protected:
    void createControls(ProcedureWindow &window) override;
    void refreshControls() override;
    QCoro::Task<> windowShown() override;
    QCoro::Task<bool> queryClose() override;
    void closing() override;

private:
    QCheckBox *m_off = nullptr;
    bool m_leaving = false;
};

QCoro::Task<> runLembrete();

} // namespace shell
