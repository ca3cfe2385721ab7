/*
 * Tests the setup window that edits the default data path and its switch, both held in
 * ShellGlobals. The fixture puts a function in place of the folder dialog, runs the window as a
 * coroutine and takes its end from setupAnswer. The tests type, tick and press keys, then compare
 * the globals with what the window shows. Accepted values reach the globals at once, while the
 * window is still open, so Cancel doesn't bring the old ones back.
 */
#include "ProfileFixture.h"

#include "shell/ShellGlobals.h"
#include "shell/profile/ProgramSetup.h"

#include "data/DataPathManager.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>

namespace {

using shell::ShellGlobals;

class ProgramSetupTest : public ProfileFixture
{
protected:
    void SetUp() override
    {
        ProfileFixture::SetUp();
        ShellGlobals::defaultPath = u"D:\\DADOS"_qs;
        ShellGlobals::setDefaultPath = 0;
        // No real dialog opens. The title and start folder are noted for the test, and an empty
        // `chosen` returns the start folder, as if the user had kept it.
        data::DataPathManager::instance().setFolderDialog(
            [this](const QString &title, const QString &start) {
                dialogTitle = title;
                dialogStart = start;
                return chosen.isEmpty() ? start : chosen;
            });
    }
    void TearDown() override
    {
        ProfileFixture::TearDown();
        // The function holds a pointer to this fixture, so it must not outlive it.
        data::DataPathManager::instance().setFolderDialog({});
        ShellGlobals::defaultPath.clear();
        ShellGlobals::setDefaultPath = 0;
    }
    bool open()
    {
        setupAnswer = -1;
        h.start([this]() -> QCoro::Task<> {
            co_await shell::runProgramSetup();
            setupAnswer = rt::Context::current().resposta;
        });
        // Open once the first refresh has shown the globals.
        return h.waitFor([&] {
            auto *entry = h.find<QLineEdit>(u"?GLO:DefaultPath"_qs, 0);
            return entry && entry->text() == ShellGlobals::defaultPath;
        });
    }
    QLineEdit *path() { return h.find<QLineEdit>(u"?GLO:DefaultPath"_qs); }
    // Types over the whole path, without leaving the entry.
    void typePath(const QString &text)
    {
        QLineEdit *entry = path();
        ASSERT_TRUE(entry);
        entry->setFocus();
        entry->selectAll();
        QTest::keyClicks(entry, text);
    }
    QCheckBox *box(const QString &name) { return h.find<QCheckBox>(name); }
    // A click on the box itself, as a user ticks it.
    bool tick(const QString &name)
    {
        QCheckBox *check = box(name);
        // A box that is missing or disabled gives false, so the caller's assertion fails instead
        // of the click going nowhere.
        if (!check || !check->isEnabled())
            return false;
        // Close to the left edge and at half height, where the box is drawn, since the widget may
        // be much wider than its box.
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
        return true;
    }
    bool closed()
    {
        return h.waitFor([&] { return setupAnswer != -1; });
    }

    QString chosen, dialogTitle, dialogStart;
    int setupAnswer = -1;
};

struct RelativeCase
{
    const char *how; // "typed": typed, then the box ticked; "dialog": box ticked, then "..."
    bool inside;     // a folder under the current one
};

TEST_F(ProgramSetupTest, RelativePathsFollowTheCurrentFolder)
{
    const QString sep = QDir::separator();
    // A folder below the current one is expected as a path from "." on, such as ./dados/loja with
    // the platform's separator. One outside it stays whole.
    const QString inside = QDir::toNativeSeparators(folder() + u"/dados/loja"_qs);
    const QString outside = QDir::toNativeSeparators(u"/outro/lugar/dados"_qs);
    const RelativeCase cases[] = {
        {"typed", true}, {"typed", false}, {"dialog", true}, {"dialog", false}};
    for (const RelativeCase &c : cases) {
        SCOPED_TRACE(std::string(c.how) + (c.inside ? " inside" : " outside"));
        const QString folderPath = c.inside ? inside : outside;
        const QString expected =
            c.inside ? u"."_qs + sep + u"dados"_qs + sep + u"loja"_qs : outside;
        // Set again for each case, because the case before has left its own result in the global.
        ShellGlobals::defaultPath = u"D:\\DADOS"_qs;
        ASSERT_TRUE(open());
        EXPECT_EQ(path()->text(), u"D:\\DADOS"_qs);
        EXPECT_FALSE(box(u"?LOC:RelativePath"_qs)->isChecked()); // 0 at each opening
        if (QByteArray(c.how) == "typed") {
            typePath(folderPath);
            EXPECT_EQ(ShellGlobals::defaultPath, u"D:\\DADOS"_qs); // not yet accepted
            // Ticking the box both accepts the typed path and makes it relative, with no Enter in
            // between.
            ASSERT_TRUE(tick(u"?LOC:RelativePath"_qs));
        } else {
            ASSERT_TRUE(tick(u"?LOC:RelativePath"_qs));
            chosen = folderPath;
            ASSERT_TRUE(h.click(u"?xSelectPath"_qs));
            EXPECT_EQ(dialogTitle, u"Select path"_qs);
            // The box is already ticked, yet the dialog still starts from D:\DADOS: that path
            // doesn't lie under the current folder and so stayed as it was.
            EXPECT_EQ(dialogStart, u"D:\\DADOS"_qs);
        }
        EXPECT_EQ(ShellGlobals::defaultPath, expected);
        EXPECT_EQ(path()->text(), expected);
        ASSERT_TRUE(h.click(u"?OkButton"_qs));
        ASSERT_TRUE(closed());
        EXPECT_EQ(setupAnswer, 2);
        EXPECT_EQ(ShellGlobals::defaultPath, expected);
        chosen.clear();
    }
}

TEST_F(ProgramSetupTest, CancelKeepsWhatWasTypedAndTicked)
{
    ASSERT_TRUE(open());
    typePath(u"/dados/novos"_qs);
    // Enter accepts the path into the global; typing alone would leave it in the entry.
    QTest::keyClick(path(), Qt::Key_Return);
    ASSERT_TRUE(tick(u"?GLO:SetDefaultPath"_qs));
    ASSERT_TRUE(h.click(u"?CancelButton"_qs));
    ASSERT_TRUE(closed());
    EXPECT_EQ(ShellGlobals::defaultPath, u"/dados/novos"_qs);
    EXPECT_EQ(ShellGlobals::setDefaultPath, 1);

    // Opened again, it shows them; clearing the box is in force at once too.
    ASSERT_TRUE(open());
    EXPECT_EQ(path()->text(), u"/dados/novos"_qs);
    EXPECT_TRUE(box(u"?GLO:SetDefaultPath"_qs)->isChecked());
    ASSERT_TRUE(tick(u"?GLO:SetDefaultPath"_qs));
    EXPECT_EQ(ShellGlobals::setDefaultPath, 0);
    ASSERT_TRUE(h.click(u"?CancelButton"_qs));
    ASSERT_TRUE(closed());
}

TEST_F(ProgramSetupTest, EnterTakesThePathAndStaysThereEvenWhenEnterIsTab)
{
    ShellGlobals::enterTab = 1;
    ASSERT_TRUE(open());
    QWidget *window = h.find(u"ProgramSetup"_qs);
    window->activateWindow();
    // Focus is only reported for an active window, so the focus check below depends on this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->window()));
    typePath(u"/dados/enter"_qs);
    QTest::keyClick(path(), Qt::Key_Return);
    EXPECT_TRUE(h.waitFor([] { return ShellGlobals::defaultPath == u"/dados/enter"_qs; }))
        << qPrintable(ShellGlobals::defaultPath);
    // Everything still queued is handled first; otherwise a move of the focus could be pending and
    // go unnoticed by the next check.
    ASSERT_TRUE(h.delivered());
    EXPECT_TRUE(path()->hasFocus()); // as Tab it would have moved on to "..."
    ASSERT_TRUE(h.click(u"?OkButton"_qs));
    ASSERT_TRUE(closed());
}

} // namespace
