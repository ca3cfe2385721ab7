#pragma once

#include <QString>

class QCoreApplication;

namespace style {

// What the windows expect of the desktop, set once at start before any window opens.
class DesktopSetup
{
public:
    // The Windows font names the windows ask for ("MS Sans Serif" …) draw in the
    // installed families of the same metrics (the reports' table).
    static void installFontFamilies();

    // The toolkit's own texts (file, print, colour and font dialogs, context menus) in
    // Brazilian Portuguese. False when the translations are not installed: the texts
    // then stay as the toolkit has them.
    static bool installTranslations(const QString &folder = QString());

    // The freedesktop icon theme for the icons a window asks by name; "Adwaita" where
    // the desktop names none.
    static void installIconTheme();
};

} // namespace style
