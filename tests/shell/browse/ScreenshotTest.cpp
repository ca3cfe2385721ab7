/*
 * Saves two pictures in one run: the browse after a Key_Down scroll, then the form that its Change
 * button opens, with a code retyped in it.
 */
#include "DemoFixture.h"

#include <QDir>

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb shell_tests --gtest_filter=*Screenshot*
using BrowseScreenshot = DemoFixture;

TEST_F(BrowseScreenshot, Screenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    addManufacturers(40);
    addManufacturer(100, QStringLiteral("ÇÃO MÁQUINAS"), QString(), 7);
    // The code 7 typed into the form later is the one added here, so it has a record to refer to.
    addRepresentative(7, QStringLiteral("SETE REPRESENTAÇÕES"));
    win::BrowsePanel *browse = openBrowse();
    ASSERT_TRUE(browse);
    browse->scroll(Qt::Key_Down);
    harness.settle(300);
    EXPECT_TRUE(browse->window()->grab().save(QDir(dir).filePath(QStringLiteral("Browse.png"))));
    ASSERT_TRUE(harness.click(QStringLiteral("?Change")));
    win::FormPanel *form = formPanel();
    ASSERT_TRUE(form);
    retype(QStringLiteral("?FAB:CODIGOREPRESENTANTE"), QStringLiteral("7"));
    harness.settle(300);
    EXPECT_TRUE(form->window()->grab().save(QDir(dir).filePath(QStringLiteral("Form.png"))));
}
