#pragma once

#include "shell/WindowProcedure.h"

class QCheckBox;
class QLineEdit;

namespace shell {

// "Meu Papel de Parede": a picture of the user's own for the frame's background, or the
// style's picture again. Kept in "WALLPAPER.INI" at every close; the frame shows it
// from the next start.
class MeuPapelParede : public WindowProcedure
{
public:
    static constexpr const char *wallpaperIni = "WALLPAPER.INI";

    MeuPapelParede();

    static QString stored(); // [WallPaper] TREVOLANDIME, empty when missing

protected:
    QCoro::Task<bool> prepare() override;
    void createControls(ProcedureWindow &window) override;
    void refreshControls() override;
    void closing() override;

private:
    QCoro::Task<> lookupFile();
    QCoro::Task<> accept();

    QLineEdit *m_file = nullptr;
    // "Volta o Papel de Parede Anterior ?" shows and sets the shared Numero1 (1 ticked),
    // which the window sets back to 0 when it closes.
    QCheckBox *m_previous = nullptr;
};

QCoro::Task<> runMeuPapelParede();

} // namespace shell
