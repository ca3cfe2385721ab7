#include "ui/WindowHelperProfile.h"

#include <QStringList>

namespace ui {

WindowHelperProfile WindowHelperProfile::standard()
{
    return WindowHelperProfile{};
}

WindowHelperProfile WindowHelperProfile::splash()
{
    WindowHelperProfile profile;
    profile.windowFont = false;
    profile.animated = true;
    return profile;
}

WindowHelperProfile WindowHelperProfile::message()
{
    WindowHelperProfile profile;
    profile.decorate = false;
    // A box opens over the window that asks, never where the last one was left.
    profile.keepPlacement = false;
    return profile;
}

WindowHelperProfile WindowHelperProfile::auditProcess()
{
    WindowHelperProfile profile;
    profile.placeOnMonitor = false;
    profile.decorate = false;
    profile.windowFont = false;
    return profile;
}

WindowHelperProfile WindowHelperProfile::none()
{
    return WindowHelperProfile{false, false, 0, false, false, false, false};
}

bool WindowHelperProfile::keepsPlacement(const QString &procedureName)
{
    // The about, status, quick-access menu, password-change and file-conversion
    // windows and the three product selections (the quick-access tree keeps its own).
    static const QStringList without = {"SobreOSistema",          "MostraRegistro",
                                        "MenuPrincipal",          "Troca_senha",
                                        "ReorganizaArquivosDC",   "LimitaProdutosEstoque",
                                        "LimitaProdutosCompleta", "LimitaProdutosResumida"};
    return !without.contains(procedureName, Qt::CaseInsensitive);
}

WindowHelperProfile WindowHelperProfile::standardFor(const QString &procedureName)
{
    return keepsPlacement(procedureName) ? standard() : standard().withoutPlacement();
}

WindowHelperProfile WindowHelperProfile::withoutPlacement() const
{
    WindowHelperProfile profile = *this;
    profile.keepPlacement = false;
    return profile;
}

} // namespace ui
