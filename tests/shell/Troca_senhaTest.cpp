/*
 * Drives the password-change window the way a user does: log in, open it, type into its three
 * entries, press a button. Messages are read from the box on the screen, while the password itself
 * is checked by fresh logins, since a text alone does not prove what was stored. The window runs
 * as a coroutine, and `ended` turns true only when that coroutine returns, which tells a closed
 * window from an open one.
 */
#include "CloseBox.h"
#include "ShellFixture.h"

#include "platform/seclib/PasswordChange.h"
#include "platform/seclib/SecLib.h"
#include "shell/ShellGlobals.h"
#include "shell/Troca_senha.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>

namespace {

using shell::ShellGlobals;

// One row of the refusal table: what is typed into the three entries, and the result whose text
// the message box has to show.
struct RefusedChange
{
    const char *oldPassword;
    const char *newPassword;
    const char *verifyPassword;
    seclib::PasswordChange why;
};

class Troca_senhaTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        addUserWithPassword(u"ANA"_qs, u"segredo"_qs);
        // The handle is a global, so TearDown puts it back to 0 to keep this login out of the next
        // test.
        ShellGlobals::loginHandle = security().login(u"ANA"_qs, u"segredo"_qs);
        ASSERT_NE(ShellGlobals::loginHandle, 0);
    }
    void TearDown() override
    {
        ShellGlobals::loginHandle = 0;
        ShellFixture::TearDown();
    }

    // Starts the window without waiting for its end. A null result means that it was not found, so
    // callers assert on it before typing.
    QWidget *open()
    {
        h.start([this]() -> QCoro::Task<> {
            co_await shell::runTrocaSenha();
            ended = true;
        });
        return h.find(u"P35$WINDOW"_qs);
    }
    void fill(const QString &oldPassword, const QString &newPassword, const QString &verify)
    {
        h.type(u"?OldPassword"_qs, oldPassword);
        h.type(u"?NewPassword"_qs, newPassword);
        h.type(u"?VerifyPassword"_qs, verify);
    }
    // Without a box the result is empty, so a missing message fails the comparison instead of
    // dereferencing null.
    QString messageText()
    {
        win::MessageBox *box = h.messageBox();
        return box ? box->findChild<QLabel *>(u"Text"_qs)->text() : QString();
    }
    // Whether a fresh login with this password is accepted (logged out again).
    bool logsIn(const QString &password)
    {
        const int32_t handle = security().login(u"ANA"_qs, password);
        if (handle != 0)
            security().logout(handle);
        return handle != 0;
    }

    bool ended = false;
};

TEST_F(Troca_senhaTest, EntriesStartBlankAndHidden)
{
    ASSERT_NE(open(), nullptr);
    for (const QString &name : {u"?OldPassword"_qs, u"?NewPassword"_qs, u"?VerifyPassword"_qs}) {
        auto *entry = h.find<QLineEdit>(name);
        ASSERT_NE(entry, nullptr) << name.toStdString();
        EXPECT_TRUE(entry->text().isEmpty());
        EXPECT_EQ(entry->echoMode(), QLineEdit::Password);
        EXPECT_EQ(entry->maxLength(), 12);
    }
    auto *first = h.find<QLineEdit>(u"?OldPassword"_qs);
    EXPECT_TRUE(h.waitFor([&] { return first->hasFocus(); }));
}

TEST_F(Troca_senhaTest, ARefusalKeepsTheWindowTheEntriesAndThePassword)
{
    // Each row breaks one condition only: the first has a wrong old password with matching new
    // ones, the second the right old password with 123 against 124.
    const RefusedChange refusals[] = {
        {"errada", "nova123", "nova123", seclib::PasswordChange::WrongPassword},
        {"segredo", "nova123", "nova124", seclib::PasswordChange::Mismatch},
    };
    QWidget *window = open();
    ASSERT_NE(window, nullptr);
    for (const RefusedChange &refusal : refusals) {
        SCOPED_TRACE(refusal.newPassword);
        const QString oldPassword = QString::fromLatin1(refusal.oldPassword);
        const QString newPassword = QString::fromLatin1(refusal.newPassword);
        const QString verify = QString::fromLatin1(refusal.verifyPassword);
        fill(oldPassword, newPassword, verify);
        ASSERT_TRUE(h.click(u"?Ok"_qs));
        // The stored text marks its line breaks with '|', the box shows real ones.
        EXPECT_EQ(messageText(), seclib::passwordChangeText(refusal.why).replace(u'|', u'\n'));
        ASSERT_TRUE(h.answer(win::Button::Ok));
        // The box goes away after the answer, and queued work runs after that. Without both waits,
        // `ended` could be false merely because it was read too early.
        ASSERT_TRUE(h.waitFor([&] { return !h.messageBox(0); }));
        ASSERT_TRUE(h.delivered());
        EXPECT_FALSE(ended);
        EXPECT_EQ(h.find<QLineEdit>(u"?OldPassword"_qs)->text(), oldPassword);
        EXPECT_EQ(h.find<QLineEdit>(u"?NewPassword"_qs)->text(), newPassword);
        EXPECT_EQ(h.find<QLineEdit>(u"?VerifyPassword"_qs)->text(), verify);
        EXPECT_TRUE(logsIn(u"segredo"_qs));
        EXPECT_FALSE(logsIn(newPassword));
        // The refusal kept the texts, so they are emptied here for the next row to begin with
        // blank entries.
        h.find<QLineEdit>(u"?OldPassword"_qs)->clear();
        h.find<QLineEdit>(u"?NewPassword"_qs)->clear();
        h.find<QLineEdit>(u"?VerifyPassword"_qs)->clear();
    }
}

TEST_F(Troca_senhaTest, AChangeShowsTheNoticeOnceAndCloses)
{
    ASSERT_NE(open(), nullptr);
    fill(u"segredo"_qs, u"nova123"_qs, u"nova123"_qs);
    ASSERT_TRUE(h.click(u"?Ok"_qs));
    const QString notice = messageText();
    EXPECT_TRUE(notice.startsWith(u"ATENÇÃO:\nVocê acaba de trocar a Senha"_qs));
    EXPECT_TRUE(notice.contains(u"\nLogin: ANA Senha: SENHA ANTERIOR\n"_qs));
    EXPECT_TRUE(notice.contains(u"\nLogin: ANA Senha: NOVA SENHA\n"_qs));
    EXPECT_FALSE(notice.contains(u"PHJ"_qs));
    ASSERT_TRUE(h.answer(win::Button::Ok));
    ASSERT_TRUE(h.waitFor([&] { return ended; }));
    // Looks again after the end: a second notice would be caught here.
    EXPECT_EQ(h.messageBox(200), nullptr);
    EXPECT_TRUE(logsIn(u"nova123"_qs));
    EXPECT_FALSE(logsIn(u"segredo"_qs));
}

TEST_F(Troca_senhaTest, HelpShowsTheNoticeAndChangesNothing)
{
    ASSERT_NE(open(), nullptr);
    // These entries would make a valid change, so the old password survives only if the help
    // button does not apply them.
    fill(u"segredo"_qs, u"nova123"_qs, u"nova123"_qs);
    ASSERT_TRUE(h.click(u"?Ajuda"_qs));
    EXPECT_TRUE(messageText().contains(u"Login: ANA Senha: NOVA SENHA"_qs));
    ASSERT_TRUE(h.answer(win::Button::Ok));
    ASSERT_TRUE(h.delivered());
    EXPECT_FALSE(ended);
    EXPECT_TRUE(logsIn(u"segredo"_qs));
    EXPECT_FALSE(logsIn(u"nova123"_qs));
}

TEST_F(Troca_senhaTest, OnlyCancelLeavesWithoutAChange)
{
    QWidget *window = open();
    ASSERT_NE(window, nullptr);
    // As a child of the frame, the window has its title bar on the parent; standing alone, on
    // itself. The cast below then gives null and the menu is not checked.
    QWidget *frame = window->parentWidget() ? window->parentWidget() : window;
    EXPECT_TRUE(h.waitFor([&] { return frame->isVisible() && !drawsCloseBox(window); }));
    if (auto *sub = qobject_cast<QMdiSubWindow *>(frame)) {
        for (QAction *action : sub->systemMenu()->actions())
            EXPECT_NE(action->shortcut(), QKeySequence(QKeySequence::Close));
    }
    // The title bar's close (or Ctrl+F4) is refused.
    window->close();
    ASSERT_TRUE(h.delivered()); // the close is asked about once it has returned
    EXPECT_FALSE(ended);
    EXPECT_TRUE(window->isVisible());

    // Valid entries again: Ok would change the password, so the login below proves that Cancel
    // dropped them.
    fill(u"segredo"_qs, u"nova123"_qs, u"nova123"_qs);
    ASSERT_TRUE(h.click(u"?Cancel"_qs));
    ASSERT_TRUE(h.waitFor([&] { return ended; }));
    EXPECT_EQ(h.messageBox(200), nullptr);
    EXPECT_TRUE(logsIn(u"segredo"_qs));
}

} // namespace
