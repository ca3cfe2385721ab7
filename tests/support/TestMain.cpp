#include "OwnerCheck.h"
#include "platform/style/DesktopSetup.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test executable gets a QApplication; windows go to the offscreen
// platform unless the caller chose another (screenshots under Xvfb).
int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The fonts and icons the program sets at start; the toolkit's texts stay English.
    style::DesktopSetup::installFontFamilies();
    style::DesktopSetup::installIconTheme();
    owner_check::install();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
