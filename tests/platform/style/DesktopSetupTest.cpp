/*
 * Checks that Windows font names resolve to the installed Liberation families and that the
 * toolkit's texts turn Portuguese once translations are installed. The fonts are checked twice,
 * through rt::installedFamily and through what Qt itself matches. The translation test tries an
 * empty folder first, while the texts are still in English.
 */
#include "platform/style/DesktopSetup.h"
#include "platform/rt/FontFamilies.h"

#include <QCoreApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using style::DesktopSetup;

namespace {

// The Windows names windows ask for draw in the installed twin, as the reports print them.
TEST(DesktopSetup, WindowsFontNamesDrawInTheirInstalledTwins)
{
    DesktopSetup::installFontFamilies();
    const struct
    {
        const char *asked;
        const char *drawn;
    } cases[] = {{"MS Sans Serif", "Liberation Sans"},
                 {"Microsoft Sans Serif", "Liberation Sans"},
                 {"Arial", "Liberation Sans"},
                 {"Courier New", "Liberation Mono"},
                 {"Times New Roman", "Liberation Serif"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.asked);
        const QString asked = QString::fromLatin1(c.asked);
        EXPECT_EQ(rt::installedFamily(asked), QString::fromLatin1(c.drawn));
        // QFontInfo reports the family Qt really matched; QFont::family would only repeat the name
        // asked for.
        EXPECT_EQ(QFontInfo(QFont(asked, 8)).family(), QString::fromLatin1(c.drawn));
    }
    // The lookup ignores case and surrounding spaces, and a name without a twin comes back
    // unchanged.
    EXPECT_EQ(rt::installedFamily(QStringLiteral("  ms sans serif ")),
              QStringLiteral("Liberation Sans"));
    EXPECT_EQ(rt::installedFamily(QStringLiteral("Wingdings")), QStringLiteral("Wingdings"));
}

TEST(DesktopSetup, TranslationsLoadWhenInstalledAndAreMissedQuietly)
{
    QTemporaryDir empty;
    EXPECT_FALSE(DesktopSetup::installTranslations(empty.path()));
    // translate returns its source text when no translator knows it, so the English text shows
    // that nothing was loaded.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open"), QStringLiteral("&Open"));

    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFileInfo::exists(folder + QStringLiteral("/qtbase_pt_BR.qm")))
        GTEST_SKIP() << "the toolkit's translations are not installed";
    EXPECT_TRUE(DesktopSetup::installTranslations());
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open"), QStringLiteral("&Abrir"));
    // The file dialog's type column, which the toolkit's catalogue leaves in English.
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(folder)), QStringLiteral("Pasta"));
}

} // namespace
