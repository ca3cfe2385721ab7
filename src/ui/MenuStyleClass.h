#pragma once

#include "ui/MenuTheme.h"

#include <QPointer>
#include <QString>

class QMenuBar;

namespace ui {

// The colour styles of the frame's menu bar and menus, applied with style sheets.
// "OFF" leaves the menus to the platform; "DEFAULT" and unknown names give the
// system look; the other names are fixed palettes or, for "AUTO…", colours mixed
// from the active caption colour when the desktop has visual themes.
class MenuStyleClass
{
public:
    static inline const QString themeIni = QStringLiteral(".\\MENUTHEME.INI");

    // forceTheme: "OFF" gives the system look instead of switching styling off.
    // systemThemes: the desktop has visual themes ("AUTO" styles need them).
    explicit MenuStyleClass(bool forceTheme = false, bool systemThemes = false);

    // Chooses a style by name (any case). Answers false for "OFF" without forceTheme.
    bool setStyle(const QString &name);
    bool isStyled() const { return m_styled; }
    const MenuTheme &theme() const { return m_theme; }

    // The style sheet of the current theme (empty when styling is off).
    QString styleSheet() const;
    // Puts the current theme on a menu bar and its menus.
    void applyTheme(QMenuBar *menuBar) const;

    // The theme of a name, as setStyle would set it (styled or not).
    static MenuTheme themeFor(const QString &name, bool systemThemes = false);
    static MenuTheme systemLook();

    // The style name kept in "MENUTHEME.INI" ("OFF" when there is none), and keeping one.
    static QString savedStyleName();
    static void saveStyleName(const QString &name);

private:
    bool m_forceTheme;
    bool m_systemThemes;
    bool m_styled = false;
    MenuTheme m_theme;
};

} // namespace ui
