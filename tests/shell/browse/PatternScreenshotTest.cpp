/*
 * Saves a picture of the browse window as Patterns.png after the key 4 is typed into its list;
 * without the folder variable the test skips itself before it adds records or opens a window.
 */
#include "PatternFixture.h"

#include <QDir>
#include <QTableView>
#include <QTest>

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb shell_tests
// --gtest_filter=*PatternScreenshot*
using PatternScreenshot = PatternFixture;

TEST_F(PatternScreenshot, Screenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    addRepresentatives();
    win::BrowsePanel *browse = openBrowse();
    ASSERT_TRUE(browse);
    selectOrder(browse, 1);
    QTest::keyClick(browse->list(), '4');
    harness.settle(300);
    EXPECT_TRUE(browse->window()->grab().save(QDir(dir).filePath(QStringLiteral("Patterns.png"))));
}
