#include "platform/style/DesktopSetup.h"

#include "platform/rt/FontFamilies.h"

#include <QCoreApplication>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace style {

void DesktopSetup::installFontFamilies()
{
    for (const auto &[windows, installed] : rt::windowsFontFamilies())
        QFont::insertSubstitution(windows, installed);
}

bool DesktopSetup::installTranslations(const QString &folder)
{
    const QString where =
        folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    bool any = false;
    for (const char *catalogue : {"qtbase", "qt"}) {
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(brazil, QString::fromLatin1(catalogue), QStringLiteral("_"), where) &&
            QCoreApplication::installTranslator(translator)) {
            any = true;
            break; // "qt" is the older bundle of the same texts
        }
        delete translator;
    }
    return any;
}

void DesktopSetup::installIconTheme()
{
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == u"hicolor")
        QIcon::setThemeName(QStringLiteral("Adwaita"));
}

} // namespace style
