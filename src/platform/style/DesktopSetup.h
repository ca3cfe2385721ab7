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

    // Dates and sizes of the toolkit's dialogs (the file dialog's columns) as a Brazilian
    // clerk reads them: the toolkit takes them from the system's locale, so this runs before
    // the application object exists. Numbers keep the system's own settings (as does all of
    // it under an LC_ALL the account has set). Only where the system has the Brazilian
    // locale (setup-deps.sh makes it).
    static void useBrazilianDates();

    // The toolkit's file dialogs show their columns whole (name, size, type, date).
    static void fitFileDialogs();

    // The freedesktop icon theme for the icons a window asks by name; "Adwaita" where
    // the desktop names none.
    static void installIconTheme();
};

} // namespace style
