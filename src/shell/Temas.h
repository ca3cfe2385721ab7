#pragma once

#include "shell/WindowProcedure.h"

namespace shell {

// "Seleção de Estilos": chooses the style file of the windows, switches styling off,
// or on again. The choice is kept for the next start in "..\ESTILOS\ESTILOS.INI" and
// in "Trevolandime.INI"; choosing or switching on restyles the frame at once.
class Temas : public WindowProcedure
{
public:
    static constexpr const char *styleIni = "..\\ESTILOS\\ESTILOS.INI";
    static constexpr const char *styleFolder = "..\\ESTILOS";
    static constexpr const char *switchIni = "Trevolandime.INI";

    Temas();

protected:
    void createControls(ProcedureWindow &window) override;

private:
    QCoro::Task<> chooseStyle();
    void switchOff();
    void switchOn();
    static void keepSwitch(uint8_t on);
    static void restyleFrame();
    QCoro::Task<> showHelp(bool show);

    QString m_lastField; // the control that last had an event, for the popup help
};

QCoro::Task<> runTemas();

} // namespace shell
