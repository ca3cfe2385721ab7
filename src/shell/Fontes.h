#pragma once

#include "shell/WindowProcedure.h"
#include "ui/WindowFontClass.h"

class QPushButton;

namespace shell {

// "Seleção de Fontes da Telas do Sistema": the one font of every window, or the switch
// that leaves every window with its designed font. Windows opened afterwards follow.
class Fontes : public WindowProcedure
{
public:
    Fontes();

    // The font settings' colour (00BBGGRR) and style (weight plus bits) of a font.
    static int64_t colourValue(const QColor &colour);
    static QColor colourOf(int64_t value);
    static int styleValue(const QFont &font);

protected:
    void createControls(ProcedureWindow &window) override;
    void opened() override;
    void closing() override;

private:
    QCoro::Task<> chooseFont();
    QCoro::Task<> toggle();
    void showToggleText();
    static void emphasiseNextMessage();

    QPushButton *m_choose = nullptr;
    QPushButton *m_toggle = nullptr;
    ui::WindowFontClass m_chosenFont; // the choice, put on this window at once
};

QCoro::Task<> runFontes();

} // namespace shell
