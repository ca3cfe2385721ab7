/*
 * Checks the opening and closing animation of a window, first on WindowAnimation itself and then
 * through WindowHelperSet. While it runs, a mask limits the visible part of the window and a child
 * widget named animationCover lies in it; at the end both are gone and the window is fully shown
 * or hidden. The tests set the animation's time or finish it by hand where they can, so they
 * rarely wait for the clock. The splash profile is animated and owns a temporary bitmap, while a
 * default helper set has neither.
 */
#include "ui/WindowAnimation.h"
#include "IniFolderTest.h"
#include "Patience.h"
#include "QtPrinters.h"
#include "ui/WindowHelperSet.h"
#include "ui/WindowsColor.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

using namespace ui;

class WindowAnimationTest : public IniFolderTest
{
};

TEST_F(WindowAnimationTest, WindowGrowsOutOfItsCentreInItsOwnColour)
{
    QWidget window;
    window.resize(400, 200);
    WindowAnimation *animation = WindowAnimation::open(&window);
    EXPECT_TRUE(window.isVisible());
    // Jumps to the middle, so the half-grown mask can be examined without depending on timing.
    animation->animation()->setCurrentTime(WindowAnimation::durationMs / 2);
    EXPECT_EQ(window.mask().boundingRect().center(), window.rect().center());
    EXPECT_LT(window.mask().boundingRect().width(), 400);
    auto *cover = window.findChild<QWidget *>("animationCover");
    ASSERT_NE(cover, nullptr);
    // This window was given no palette, so its cover has the system's button face colour. The
    // closing test sets a Window colour and expects that one instead.
    EXPECT_EQ(cover->palette().color(QPalette::Window),
              WindowsColor::toQColor(WindowsColor::system(WindowsColor::buttonFace)));

    // The spy must exist before the event loop runs again, or it could miss the signal. wait()
    // runs that loop and lets the second half play out.
    QSignalSpy finished(animation, &WindowAnimation::finished);
    EXPECT_TRUE(finished.wait(testing_patience::limit));
    // An empty mask means no mask at all, so the window is no longer clipped.
    EXPECT_TRUE(window.mask().isEmpty());
    EXPECT_EQ(window.findChild<QWidget *>("animationCover"), nullptr);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(WindowAnimationTest, ClosingShrinksAndHidesTheWindow)
{
    QWidget window;
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(200, 10, 10));
    window.setPalette(palette);
    window.resize(300, 150);
    // Shown first, otherwise the check at the end that it is hidden would prove nothing.
    window.show();
    WindowAnimation *animation = WindowAnimation::close(&window);
    EXPECT_EQ(window.findChild<QWidget *>("animationCover")->palette().color(QPalette::Window),
              QColor(200, 10, 10));
    // Ends the animation at once; hiding the window and removing its mask belong to that end.
    animation->finish();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.mask().isEmpty());
}

// The bitmap's life is that of the helper set, not of the open window: it exists before open(), is
// still there after close(), and goes when the inner block destroys the set. The file is empty;
// its name and folder are what is checked.
TEST_F(WindowAnimationTest, TemporaryBitmapExistsWhileTheSplashIsOpen)
{
    QString file;
    {
        QWidget splash;
        splash.resize(300, 200);
        WindowHelperSet helpers(WindowHelperProfile::splash());
        file = helpers.gradientBackground()->gradientFile();
        const QFileInfo info(file);
        EXPECT_TRUE(info.exists());
        EXPECT_TRUE(info.fileName().startsWith("Bcr"));
        EXPECT_TRUE(info.fileName().endsWith(".bmp"));
        EXPECT_EQ(info.size(), 0);
        EXPECT_EQ(info.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        helpers.open(&splash, "SplashLogin");
        EXPECT_EQ(helpers.windowFont(), nullptr);
        // The animation is started before close() and brought to its end, so the window is already
        // hidden when the set closes.
        WindowAnimation *closing = helpers.animateClose();
        ASSERT_NE(closing, nullptr);
        closing->finish();
        helpers.close();
        EXPECT_TRUE(QFileInfo::exists(file));
    }
    EXPECT_FALSE(QFileInfo::exists(file));
    // The splash still stores its placement, under the name given to open().
    EXPECT_EQ(galvero("SplashLogin", "Maximize"), "No");
}

// With the default profile there is no bitmap and no cover, and animateClose() returns null, which
// a caller has to expect.
TEST_F(WindowAnimationTest, OtherWindowsAreNotAnimated)
{
    QWidget window;
    WindowHelperSet helpers;
    EXPECT_EQ(helpers.gradientBackground(), nullptr);
    helpers.open(&window, "ProgramSetup");
    EXPECT_EQ(window.findChild<QWidget *>("animationCover"), nullptr);
    EXPECT_EQ(helpers.animateClose(), nullptr);
}
