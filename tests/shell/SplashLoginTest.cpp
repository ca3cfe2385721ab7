/*
 * Drives the login window, the single-copy lock and the backup reminder by typing, clicking and
 * reading message boxes. open() starts the login as a coroutine and returns its window, login()
 * fills the form and presses OK, and the tests read the outcome from ended, ShellGlobals and the
 * box on screen. The lock is state of the whole process, so SetUp gives it a file in the test's
 * own folder and TearDown releases it. One test starts this same program again as a second process
 * that holds the lock.
 */
#include "LayoutCheck.h"
#include "OtherStationLock.h"
#include "Patience.h"
#include "ShellFixture.h"

#include "platform/files/BusyText.h"
#include "platform/seclib/SecLib.h"
#include "shell/Avisa_backup.h"
#include "shell/ShellGlobals.h"
#include "shell/SingleInstance.h"
#include "shell/SplashLogin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <QTest>

namespace {

using shell::ShellGlobals;
using shell::SingleInstance;

class SplashLoginTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        SingleInstance::setLockFile(pathOf(u"instancia.lock"_qs));
        // A known leftover: a test that expects a blank login afterwards proves that the window
        // cleared it.
        ShellGlobals::login = u"antes"_qs;
    }
    void TearDown() override
    {
        ShellFixture::TearDown();
        SingleInstance::release();
    }
    QWidget *open()
    {
        h.start([this]() -> QCoro::Task<> {
            co_await shell::runSplashLogin();
            ended = true;
        });
        return h.find(u"SplashLogin"_qs);
    }
    // The focus has to come before the typing. Because it empties both fields, each call starts
    // from a blank form, whatever the last attempt left, and a password typed before it would be
    // lost.
    void login(const QString &user, const QString &password)
    {
        auto *loginEntry = h.find<QLineEdit>(u"?GLO:LOGIN"_qs);
        loginEntry->setFocus(); // clears both fields
        h.type(loginEntry, user);
        h.type(u"?GLO:PASSWORD"_qs, password);
        h.click(u"?OKBUTTON"_qs);
    }
    QString messageText()
    {
        // With no box on screen the text is empty, so a comparison fails with a readable message
        // instead of a crash.
        win::MessageBox *box = h.messageBox();
        return box ? box->findChild<QLabel *>(u"Text"_qs)->text() : QString();
    }

    bool ended = false;
};

TEST_F(SplashLoginTest, AnAcceptedLoginLeavesItsHandleAndNoPassword)
{
    addUserWithPassword(u"ANA"_qs, u"segredo"_qs);
    ASSERT_NE(open(), nullptr);
    login(u"ANA"_qs, u"segredo"_qs);
    ASSERT_TRUE(h.waitFor([&] { return ended; }));
    EXPECT_NE(ShellGlobals::loginHandle, 0);
    EXPECT_EQ(ShellGlobals::login, u"ANA"_qs);
    EXPECT_EQ(seclib::ds_CurrentLogin(ShellGlobals::loginHandle), u"ANA"_qs);
}

TEST_F(SplashLoginTest, EnterInThePasswordLogsIn)
{
    addUserWithPassword(u"ANA"_qs, u"segredo"_qs);
    ASSERT_NE(open(), nullptr);
    auto *loginEntry = h.find<QLineEdit>(u"?GLO:LOGIN"_qs);
    loginEntry->setFocus();
    h.type(loginEntry, u"ANA"_qs);
    auto *password = h.find<QLineEdit>(u"?GLO:PASSWORD"_qs);
    h.type(password, u"segredo"_qs);
    // Return is pressed in the password field itself, and OK is never clicked, so only the key can
    // have ended the window.
    QTest::keyClick(password, Qt::Key_Return);
    ASSERT_TRUE(h.waitFor([&] { return ended; }));
    EXPECT_EQ(seclib::ds_CurrentLogin(ShellGlobals::loginHandle), u"ANA"_qs);
}

// Three "Login Inválido", then "Acesso Negado" ends the window.
TEST_F(SplashLoginTest, FourWrongPasswordsEndInAccessDenied)
{
    addUserWithPassword(u"ANA"_qs, u"segredo"_qs);
    ASSERT_NE(open(), nullptr);
    for (int attempt = 0; attempt < 3; ++attempt) {
        login(u"ANA"_qs, u"errada"_qs);
        EXPECT_EQ(messageText(),
                  u"Login Inválido\nClique no botão Ajuda para obter mais informações"_qs);
        EXPECT_TRUE(h.find<QLineEdit>(u"?GLO:PASSWORD"_qs)->text().isEmpty());
        ASSERT_TRUE(h.answer(win::Button::Ok));
        // The old box must be gone before the next login, or messageText() could read it again and
        // pass for the wrong attempt.
        ASSERT_TRUE(h.waitFor([&] { return !h.messageBox(0); }));
    }
    login(u"ANA"_qs, u"errada"_qs);
    EXPECT_EQ(messageText(),
              u"Acesso Negado\nClique no botão Ajuda para obter mais informações"_qs);
    ASSERT_TRUE(h.answer(win::Button::Ok));
    ASSERT_TRUE(h.waitFor([&] { return ended; }));
    // The login typed stays for the frame, which opens the window again.
    EXPECT_EQ(ShellGlobals::login, u"ANA"_qs);
    // The window ends both after a login and after a refusal, so ended alone does not tell them
    // apart; the handle does, and here it still has the 0 from SetUp.
    EXPECT_EQ(ShellGlobals::loginHandle, 0);
}

// The right password while another station holds the sessions file past the lock wait:
// no "Login Inválido", no attempt counted, and the next try goes in.
TEST_F(SplashLoginTest, ALoginWhoseSessionCannotBeWrittenSaysWhyAndIsNoRefusal)
{
    addUserWithPassword(u"ANA"_qs, u"segredo"_qs);
    ASSERT_NE(open(), nullptr);
    {
        // The lock lives only as long as these braces: leaving them destroys it, so the last login
        // below finds the sessions file free.
        OtherStationLock other(folder());
        ASSERT_TRUE(other.held());
        // Four is the number of tries that ends the window for a wrong password. If a busy file
        // counted as an attempt, the fourth round would show Acesso Negado and ended would be
        // true.
        for (int attempt = 0; attempt < 4; ++attempt) {
            login(u"ANA"_qs, u"segredo"_qs);
            // The busy text marks its line breaks with a bar, while the label holds real ones, so
            // they are converted before the comparison.
            EXPECT_EQ(messageText(), files::busyText(u"SEGSES"_qs).replace(u'|', u'\n'));
            ASSERT_TRUE(h.answer(win::Button::Ok));
            ASSERT_TRUE(h.waitFor([&] { return !h.messageBox(0); }));
        }
        EXPECT_FALSE(ended);
        EXPECT_EQ(ShellGlobals::loginHandle, 0);
    }
    login(u"ANA"_qs, u"segredo"_qs);
    ASSERT_TRUE(h.waitFor([&] { return ended; }));
    EXPECT_EQ(seclib::ds_CurrentLogin(ShellGlobals::loginHandle), u"ANA"_qs);
}

TEST_F(SplashLoginTest, FocusOnTheLoginClearsBothFields)
{
    ASSERT_NE(open(), nullptr);
    auto *loginEntry = h.find<QLineEdit>(u"?GLO:LOGIN"_qs);
    auto *password = h.find<QLineEdit>(u"?GLO:PASSWORD"_qs);
    // The login is filled in without focusing its field, and the focus then goes to the password.
    // That way both fields hold text and the later setFocus() is a real change of focus that can
    // clear them.
    loginEntry->setText(u"ANA"_qs);
    password->setFocus();
    h.type(password, u"segredo"_qs);
    // Qt gives a widget the keyboard focus only in the active window, so the window is activated
    // first, and the texts are read only once the field reports the focus.
    loginEntry->activateWindow();
    loginEntry->setFocus();
    ASSERT_TRUE(h.waitFor([&] { return loginEntry->hasFocus(); }));
    EXPECT_TRUE(loginEntry->text().isEmpty());
    EXPECT_TRUE(password->text().isEmpty());
}

TEST_F(SplashLoginTest, ANewInstallationGetsItsFirstUserWithTheHint)
{
    QDir(folder()).mkpath(u"novo"_qs);
    // The fixture's own folder already has a first user. Moving to an empty subfolder brings the
    // count to 0, so the user that appears after open() can only come from the login window.
    ASSERT_TRUE(security().setDataFolder(pathOf(u"novo"_qs)));
    ASSERT_EQ(seclib::ds_CountUsers(), 0);
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(h.waitFor([] { return seclib::ds_CountUsers() == 1; }));
    auto *ticker = h.find<QLabel>(u"?TT:TICKERTAPE"_qs);
    // The hint need not be there as soon as the window is, so the test waits for its text to begin
    // as expected.
    ASSERT_TRUE(h.waitFor([&] { return ticker->text().startsWith(u"Login: P"_qs); }));
    login(u"PHJ"_qs, u"PHJ"_qs);
    // The published first password is replaced before anything else.
    QWidget *change = h.find(u"TrocaSenhaInicial"_qs);
    ASSERT_NE(change, nullptr);
    h.findIn<QLineEdit>(change, u"?SenhaAtual"_qs)->setText(u"PHJ"_qs);
    h.findIn<QLineEdit>(change, u"?NovaSenha"_qs)->setText(u"nova-senha-1"_qs);
    h.findIn<QLineEdit>(change, u"?Redigita"_qs)->setText(u"nova-senha-1"_qs);
    ASSERT_TRUE(h.click(h.findIn<QWidget>(change, u"?OK"_qs)));
    ASSERT_TRUE(h.waitFor([&] { return ended; }));
    EXPECT_EQ(ShellGlobals::login, u"PHJ"_qs);
    EXPECT_NE(ShellGlobals::loginHandle, 0);
}

TEST_F(SplashLoginTest, AnInitialPasswordMustBeReplacedAtOnce)
{
    const int32_t admin = loginFirstUser();
    ASSERT_TRUE(security().addUser(admin, u"BIA"_qs, u"Bia Souza"_qs));
    security().logout(admin);
    ASSERT_NE(open(), nullptr);
    login(u"BIA"_qs, u"BIA"_qs); // a new user's password is its login
    QWidget *change = h.find(u"TrocaSenhaInicial"_qs);
    ASSERT_NE(change, nullptr);
    // The password BIA was right, but cancelling the change takes the login back: the handle stays
    // 0 and the login window goes on running.
    ASSERT_TRUE(h.click(h.findIn<QWidget>(change, u"?Cancelar"_qs)));
    ASSERT_TRUE(h.waitFor([&] { return !h.find(u"TrocaSenhaInicial"_qs, 0); }));
    ASSERT_TRUE(h.delivered());
    EXPECT_EQ(ShellGlobals::loginHandle, 0); // not replaced: not logged in
    EXPECT_FALSE(ended);
}

TEST_F(SplashLoginTest, ASecondCopyIsToldAndTheLoginStaysBlank)
{
    // A QLockFile belongs to the object, not to the process, so a second one on the same path can
    // play the other copy without starting a program.
    QLockFile other(SingleInstance::lockFile()); // the copy already running
    ASSERT_TRUE(other.tryLock());
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(messageText(), u"Este programa já está ativo, provavelmente está minimizado. "
                             "Portanto, não é necessário processá-lo outra vez.\nVerifique."_qs);
    EXPECT_EQ(h.messageBox()->windowTitle(), u"Aviso"_qs);
    ASSERT_TRUE(h.answer(win::Button::Ok));
    ASSERT_TRUE(h.waitFor([&] { return ended; }));
    EXPECT_TRUE(ShellGlobals::login.isEmpty());

    // A second login window of the same run does not check again.
    other.unlock();
    ended = false;
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(h.delivered());
    EXPECT_EQ(h.messageBox(0), nullptr);
}

// Run by the test below: holds the lock until killed.
TEST(SplashLoginWorker, HoldsTheInstanceLock)
{
    const QString lock = qEnvironmentVariable("TREV_INSTANCE_LOCK");
    if (lock.isEmpty())
        GTEST_SKIP() << "runs only as the worker of the killed-copy test";
    // The worker is a new process and shares no static state with the one that started it, so the
    // path of the lock reaches it through the environment.
    SingleInstance::setLockFile(lock);
    ASSERT_TRUE(SingleInstance::acquire());
    // The sleep keeps the lock held and also bounds it: if nobody kills the worker, it ends by
    // itself when the limit has passed.
    QTest::qSleep(testing_patience::limit);
}

TEST_F(SplashLoginTest, AKilledCopyBlocksNothing)
{
    SingleInstance::release(); // an earlier test of this process may hold the station
    QProcess worker;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(u"TREV_INSTANCE_LOCK"_qs, SingleInstance::lockFile());
    worker.setProcessEnvironment(env);
    // The filter leaves only the worker test in the child; without it the child would run this
    // test too and start a worker of its own.
    worker.start(QCoreApplication::applicationFilePath(),
                 {u"--gtest_filter=SplashLoginWorker.*"_qs});
    // The lock file exists a moment before the worker's process id is in it.
    ASSERT_TRUE(h.waitFor([] { return QFileInfo(SingleInstance::lockFile()).size() > 0; }));
    EXPECT_FALSE(SingleInstance::acquire()); // alive: it holds the station
    SingleInstance::release();
    worker.kill();
    // kill() does not wait for the end of the process. It must really be gone before acquire(), so
    // that the process id left in the lock file is a dead one.
    worker.waitForFinished();
    EXPECT_TRUE(SingleInstance::acquire());
}

// The login's messages send the user to "Ajuda": it explains the first login.
TEST_F(SplashLoginTest, HelpExplainsTheFirstLogin)
{
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(h.click(u"?AJUDA"_qs));
    const QString text = messageText();
    EXPECT_TRUE(text.startsWith(u"Primeiro acesso: entre com o login e a senha"_qs))
        << qPrintable(text);
    EXPECT_TRUE(text.contains(u"pede uma nova senha"_qs));
    EXPECT_EQ(h.find(u"HelpTip"_qs, 0), nullptr);
    // Read at a glance, not across the whole screen.
    win::MessageBox *box = h.messageBox();
    ASSERT_NE(box, nullptr);
    // The helper returns an empty string when the box is narrow enough for the 0.75 limit, and
    // otherwise the text to show with the failure.
    const QString wide = layoutcheck::narrowerThanScreen(box->window(), 0.75);
    EXPECT_TRUE(wide.isEmpty()) << wide.toStdString();
    ASSERT_TRUE(h.answer(win::Button::Ok));
    EXPECT_TRUE(h.waitFor([&] { return h.find<QLineEdit>(u"?GLO:LOGIN"_qs)->isVisible(); }));
}

// Another user of the machine (own session, own runtime folder) is not blocked.
TEST_F(SplashLoginTest, EachUserOfTheStationHasALockOfTheirOwn)
{
    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
    const QString first = pathOf(u"ana"_qs), second = pathOf(u"bia"_qs);
    for (const QString &folder : {first, second}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        // A runtime folder is meant to be open to its owner alone (0700). mkpath() follows the
        // umask and may leave it wider, so the rights are narrowed here.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(first));
    // Dropping the path from SetUp makes lockFile() work out the user's own from XDG_RUNTIME_DIR.
    // This has to be repeated after each change of the variable.
    SingleInstance::setLockFile({});
    const QString anasLock = SingleInstance::lockFile();
    EXPECT_TRUE(anasLock.startsWith(first + u'/')) << qPrintable(anasLock);
    QLockFile anasCopy(anasLock);
    ASSERT_TRUE(anasCopy.tryLock());

    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(second));
    SingleInstance::setLockFile({});
    EXPECT_TRUE(SingleInstance::lockFile().startsWith(second + u'/'));
    EXPECT_TRUE(SingleInstance::acquire());
    SingleInstance::release();

    // The same user's second copy is still refused.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(first));
    SingleInstance::setLockFile({});
    // anasCopy lives until the end of the test, so the lock in the first folder is still held when
    // the variable points there again.
    EXPECT_FALSE(SingleInstance::acquire());
    // A null value means the variable was not set before, so it is removed; setting it to an empty
    // string would leave a different environment for the tests that follow.
    if (runtimeBefore.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", runtimeBefore);
}

TEST_F(SplashLoginTest, BackupReminderYesMarksTheBackup)
{
    // Both answers run in turn, with sinal cleared before each: No must leave it empty, and Yes
    // must set it to c, which can then only come from that round's click.
    for (const bool yes : {false, true}) {
        ShellGlobals::sinal.clear();
        bool done = false;
        h.start([&done]() -> QCoro::Task<> {
            co_await shell::runAvisaBackup();
            done = true;
        });
        ASSERT_NE(h.find(u"Avisa_backup"_qs), nullptr);
        // Our own picture in the image's place, not an empty frame.
        auto *picture = h.find<QLabel>(u"?IMAGE1"_qs);
        ASSERT_NE(picture, nullptr);
        EXPECT_FALSE(picture->pixmap().isNull());
        ASSERT_TRUE(h.click(yes ? u"?OKBUTTON"_qs : u"?CANCELBUTTON"_qs));
        // The coroutine writes to done, a local of this round, through a reference, so the round
        // waits for that write before the variable goes away.
        ASSERT_TRUE(h.waitFor([&] { return done; }));
        EXPECT_EQ(ShellGlobals::sinal, yes ? u"c"_qs : QString());
    }
}

// Under Xvfb: TREV_SCREENSHOT_DIR=… QT_QPA_PLATFORM=xcb shell_tests --gtest_filter=*Screenshot*
TEST_F(SplashLoginTest, Screenshot)
{
    const QString dir = qEnvironmentVariable("TREV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "only when a screenshot folder is given";
    QWidget *window = open();
    ASSERT_NE(window, nullptr);
    // grab() takes the window as it is at that moment, so it gets time to finish drawing first.
    h.settle(1500);
    EXPECT_TRUE(window->grab().save(QDir(dir).filePath(u"SplashLogin.png"_qs)));
    ASSERT_TRUE(h.click(u"?AJUDA"_qs));
    win::MessageBox *help = h.messageBox();
    ASSERT_NE(help, nullptr);
    h.settle(500);
    EXPECT_TRUE(help->window()->grab().save(QDir(dir).filePath(u"SplashLogin-Ajuda.png"_qs)));
    // The help box is answered before the reminder starts, so it is no longer in the way of the
    // last picture.
    ASSERT_TRUE(h.answer(win::Button::Ok));
    ended = false;
    h.start([&]() -> QCoro::Task<> {
        co_await shell::runAvisaBackup();
        ended = true;
    });
    QWidget *reminder = h.find(u"Avisa_backup"_qs);
    ASSERT_NE(reminder, nullptr);
    h.settle(1500);
    EXPECT_TRUE(reminder->grab().save(QDir(dir).filePath(u"Avisa_backup.png"_qs)));
}

} // namespace
