/*
 * Drives the login library's windows as a user would, by typing, clicking and pressing keys. Each
 * test starts a procedure as a coroutine through the harness, finds its windows and entries by
 * name, and waits for a condition, since the procedure finishes only after the user's input.
 * Results go into members of the fixture, because a procedure may still be waiting when the test
 * body ends. What a window shows is mostly checked together with what security() then holds.
 */
#include "OtherStationLock.h"
#include "SecurityFixture.h"
#include "WindowHarness.h"

#include "platform/files/BusyText.h"
#include "platform/seclib/AccessCheck.h"
#include "platform/seclib/SecLibWindows.h"
#include "platform/seclib/UserMaintenanceWindow.h"
#include "platform/win/ProcedureScope.h"

#include "platform/win/Window.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

using seclib::Security;

// Filled in by bareProcedure. The two flags tell a procedure that was refused (ended without
// opened) from one that is still waiting.
struct BareRun
{
    bool opened = false;
    bool ended = false;
};

namespace {

// A guarded procedure with nothing but the access check and an empty window.
QCoro::Task<> bareProcedure(int32_t handle, BareRun *run)
{
    win::ProcedureScope scope(u"PesquisaProdutos"_qs);
    // The check is awaited: when access is refused, the message has to be answered before the
    // procedure goes on. It then skips the window.
    if (co_await seclib::checkAccess(handle, u"PesquisaProdutos"_qs)) {
        win::Window window;
        window.setObjectName(u"PesquisaProdutos"_qs);
        window.open();
        run->opened = true;
        co_await window.closed();
    }
    // Reached on both paths, after the window has closed or after the refusal has been answered.
    run->ended = true;
}

} // namespace

// Adds to the fixture a window harness and a place for the results that procedures report. The
// test body and the coroutines share these members.
class SecurityWindowsTest : public SecurityFixture
{
protected:
    void TearDown() override
    {
        // Closes the windows first: a procedure that is still waiting uses Security and writes to
        // the members below, so it has to end before the base class shuts Security down.
        h.closeAll();
        SecurityFixture::TearDown();
    }

    // A user with its own password and these rights on "PesquisaProdutos".
    int32_t loginUserWithRights(int32_t word)
    {
        const int16_t ana = addUserWithPassword(u"ANA"_qs, u"segredo"_qs);
        const int32_t admin = loginFirstUser();
        EXPECT_TRUE(security().setRights(admin, ana, u"PesquisaProdutos"_qs, word));
        // Ends the administrator's session, so that only the user whose handle is returned stays
        // logged in.
        security().logout(admin);
        return security().login(u"ANA"_qs, u"segredo"_qs);
    }

    // What the procedures report; outlives them (closed in TearDown).
    BareRun run;
    // An optional tells "not finished yet" from a result of false. Tests wait on has_value() and
    // read the answer afterwards.
    std::optional<bool> result;
    std::optional<int> code;
    bool ended = false;
    WindowHarness h;
};

// The word 0b110 has bits 1 and 2 but not bit 0, the one that opens a window. Other rights must
// not make up for it.
TEST_F(SecurityWindowsTest, BareProcedureWithoutBitZeroShowsRestrictedAccessAndDoesNotOpen)
{
    const int32_t handle = loginUserWithRights(0b110); // rights, but not "Access"
    // The handle is copied into the lambda, while run is reached through this, so nothing refers
    // to locals of the test body.
    h.start([=, this] { return bareProcedure(handle, &run); });
    win::MessageBox *box = h.messageBox();
    ASSERT_NE(box, nullptr);
    const QString text = box->findChild<QLabel *>(u"Text"_qs)->text();
    EXPECT_TRUE(text.contains(u"Acesso restrito"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"AccessRestricted"_qs));
    // Checked while the message is still up, and again after it is answered, so the window may not
    // open behind the message either.
    EXPECT_FALSE(run.opened);
    ASSERT_TRUE(h.answer(win::Button::Ok));
    ASSERT_TRUE(h.waitFor([&] { return run.ended; }));
    EXPECT_FALSE(run.opened);
    EXPECT_EQ(h.find(u"PesquisaProdutos"_qs, 100), nullptr);
}

TEST_F(SecurityWindowsTest, BareProcedureWithBitZeroOpens)
{
    const int32_t handle = loginUserWithRights(0b1);
    h.start([=, this] { return bareProcedure(handle, &run); });
    // The window stays open at the end of the test; TearDown closes it and lets the procedure
    // finish.
    ASSERT_TRUE(h.waitFor([&] { return run.opened; }));
    EXPECT_NE(h.find(u"PesquisaProdutos"_qs), nullptr);
}

TEST_F(SecurityWindowsTest, CtrlF8DeclaresTheWindowsAccessName)
{
    const int32_t handle = loginFirstUser();
    win::Window window;
    seclib::installAccessKey(
        &window, [=] { return handle; }, u"PesquisaGrupos"_qs, u"Access|Inclui|Altera"_qs);
    window.open();
    // The key is meant for the active window, so the test waits for activation before pressing it.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F8, Qt::ControlModifier);
    // The name was not declared beforehand. Finding it here with its template shows that the key
    // press alone declared it.
    const auto names = security().accessNames();
    ASSERT_TRUE(std::any_of(names.begin(), names.end(), [](const auto &a) {
        return a.accessName == u"PesquisaGrupos"_qs &&
               a.rightsTemplate == u"Access|Inclui|Altera"_qs;
    }));
    window.close();
}

// Takes one new user through the maintenance window, from the entries to stored rights, and then
// logs in as her to see those rights at work.
TEST_F(SecurityWindowsTest, MaintenanceAddsAUserAndGrantsRightsByCheckBoxes)
{
    // Declares the access name with its template, so that the window has it to offer when the test
    // selects it.
    security().declareAccess(u"PesquisaProdutos"_qs, u"Access|Inclui|Altera|Exclui"_qs);
    const int32_t admin = loginFirstUser();
    h.start([=] { return seclib::ds_operatorbrowse(admin); });
    auto *window = h.find<seclib::UserMaintenanceWindow>(u"ManutencaoUsuarios"_qs);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(h.type(u"?Login"_qs, u"CARLA"_qs));
    ASSERT_TRUE(h.type(u"?Nome"_qs, u"Carla Dias"_qs));
    ASSERT_TRUE(h.click(u"?Incluir"_qs));
    // The click only sets the window's procedure going, so the test waits until the user is in the
    // store.
    ASSERT_TRUE(
        h.waitFor([&] { return security().store()->userByLogin(u"CARLA"_qs).has_value(); }));
    const auto carla = *security().store()->userByLogin(u"CARLA"_qs);
    EXPECT_EQ(carla.name, u"Carla Dias"_qs);
    EXPECT_TRUE(carla.mustChangePassword);

    // The check boxes show the rights of one user on one access name, so both have to be selected
    // before any box is clicked.
    ASSERT_TRUE(window->selectUser(u"CARLA"_qs));
    ASSERT_TRUE(window->selectAccess(u"PesquisaProdutos"_qs));
    // Boxes follow the template from 0: "Access", "Inclui", "Altera", "Exclui". Clicking boxes 0
    // and 2 gives 1 + 4, the 0b101 awaited below.
    EXPECT_EQ(window->rightBox(1)->text(), u"Inclui"_qs);
    ASSERT_TRUE(h.click(window->rightBox(0)));
    ASSERT_TRUE(h.click(window->rightBox(2)));
    ASSERT_TRUE(h.click(u"?GravarDireitos"_qs));
    ASSERT_TRUE(h.waitFor(
        [&] { return security().store()->rights(carla.id, u"PesquisaProdutos"_qs) == 0b101; }));

    // Her initial password is her login, and nothing opens until she replaces it.
    const int32_t handle = security().login(u"CARLA"_qs, u"CARLA"_qs);
    ASSERT_NE(handle, 0);
    EXPECT_EQ(security().allowed(handle, u"PesquisaProdutos"_qs), 0);
    ASSERT_EQ(security().changePassword(handle, u"CARLA"_qs, u"c1"_qs, u"c1"_qs),
              seclib::PasswordChange::Changed);
    EXPECT_EQ(security().allowed(handle, u"PesquisaProdutos"_qs), 0b101);
}

// The user may open "PesquisaProdutos" but has nothing on the maintenance name, so a right under
// one name must not open the window of another.
TEST_F(SecurityWindowsTest, MaintenanceIsRefusedWithoutItsRight)
{
    const int32_t handle = loginUserWithRights(1);
    h.start([=, this]() -> QCoro::Task<> {
        co_await seclib::ds_operatorbrowse(handle);
        ended = true;
    });
    ASSERT_NE(h.messageBox(), nullptr);
    ASSERT_TRUE(h.answer(win::Button::Ok));
    ASSERT_TRUE(h.waitFor([&] { return ended; }));
    EXPECT_EQ(h.find(u"ManutencaoUsuarios"_qs, 100), nullptr);
}

// The forced change opens over the window that asks (the login), or in the middle of the
// screen, never where the window manager drops new windows.
TEST_F(SecurityWindowsTest, TheForcedPasswordChangeOpensOverItsCaller)
{
    const int32_t admin = loginFirstUser();
    ASSERT_TRUE(security().addUser(admin, u"DANI"_qs, u"Dani"_qs));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Without a caller the window is expected in the middle of the screen, with one over the
    // middle of the caller.
    for (const bool withCaller : {false, true}) {
        SCOPED_TRACE(withCaller);
        const int32_t handle = security().login(u"DANI"_qs, u"DANI"_qs);
        // Hides the member of the same name. The coroutine holds it by reference, so the round may
        // end only after the wait at its bottom.
        std::optional<bool> result;
        QPointer<win::Window> login;
        h.start([&, this]() -> QCoro::Task<> {
            win::Window asking;
            if (withCaller) {
                // Room around it: a window is kept wholly on the screen before it is centred.
                asking.setGeometry(screen.x() + 200, screen.y() + 160, 300, 200);
                asking.open();
                // Stays null in the round without a caller, where it is not used. A QPointer also
                // turns null by itself once the window is gone.
                login = &asking;
            }
            result = co_await seclib::ds_RequirePasswordChange(handle);
            asking.close();
        });
        QWidget *change = h.find(u"TrocaSenhaInicial"_qs);
        ASSERT_NE(change, nullptr);
        const QPoint expected = withCaller ? login->geometry().center() : screen.center();
        // Allows 4 pixels in all, across and down together, so 2 off in each direction still
        // passes.
        EXPECT_LE((change->geometry().center() - expected).manhattanLength(), 4)
            << change->geometry().center().x() << "," << change->geometry().center().y();
        // Cancelling leaves the initial password in place, so the second round can log in the same
        // way and is asked again.
        ASSERT_TRUE(h.click(u"?Cancelar"_qs));
        ASSERT_TRUE(h.waitFor([&] { return result.has_value(); }));
    }
}

// Goes through the forced change twice, first with two new passwords that differ and then with
// equal ones. The procedure must not finish after the first attempt.
TEST_F(SecurityWindowsTest, FirstLoginOfANewUserAsksForANewPassword)
{
    const int32_t admin = loginFirstUser();
    ASSERT_TRUE(security().addUser(admin, u"DANI"_qs, u"Dani"_qs));
    const int32_t handle = security().login(u"DANI"_qs, u"DANI"_qs);
    h.start([=, this]() -> QCoro::Task<> {
        result = co_await seclib::ds_RequirePasswordChange(handle);
    });
    ASSERT_TRUE(h.type(u"?SenhaAtual"_qs, u"DANI"_qs));
    ASSERT_TRUE(h.type(u"?NovaSenha"_qs, u"d1"_qs));
    ASSERT_TRUE(h.type(u"?Redigita"_qs, u"d2"_qs));
    ASSERT_TRUE(h.click(u"?OK"_qs));
    win::MessageBox *box = h.messageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->findChild<QLabel *>(u"Text"_qs)->text().contains(u"não são iguais"_qs));
    ASSERT_TRUE(h.answer(win::Button::Ok));
    // The window stays open with its entries cleared, which is why all three are typed again
    // below.
    EXPECT_TRUE(h.find<QLineEdit>(u"?NovaSenha"_qs)->text().isEmpty()) << "entries cleared";

    ASSERT_TRUE(h.type(u"?SenhaAtual"_qs, u"DANI"_qs));
    ASSERT_TRUE(h.type(u"?NovaSenha"_qs, u"d1"_qs));
    ASSERT_TRUE(h.type(u"?Redigita"_qs, u"d1"_qs));
    ASSERT_TRUE(h.click(u"?OK"_qs));
    ASSERT_TRUE(h.waitFor([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    EXPECT_FALSE(security().passwordChangeRequired(handle));
    EXPECT_NE(security().login(u"DANI"_qs, u"d1"_qs), 0);
}

TEST_F(SecurityWindowsTest, ChangeOfLoginThroughTheLoginWindow)
{
    addUserWithPassword(u"ANA"_qs, u"segredo"_qs);
    const int32_t handle = loginFirstUser();
    h.start([=, this]() -> QCoro::Task<> { result = co_await seclib::ds_ChangeLoginEx(handle); });
    // The first attempt has a wrong password. The window has to survive it and the handle has to
    // keep its user.
    ASSERT_TRUE(h.type(u"?Login"_qs, u"ANA"_qs));
    ASSERT_TRUE(h.type(u"?Senha"_qs, u"errada"_qs));
    ASSERT_TRUE(h.click(u"?OK"_qs));
    ASSERT_NE(h.messageBox(), nullptr);
    ASSERT_TRUE(h.answer(win::Button::Ok));
    EXPECT_EQ(security().currentLogin(handle), u"PHJ"_qs);

    // Only the password is typed again; the login from the first attempt is still in its entry.
    ASSERT_TRUE(h.type(u"?Senha"_qs, u"segredo"_qs));
    ASSERT_TRUE(h.click(u"?OK"_qs));
    ASSERT_TRUE(h.waitFor([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    EXPECT_EQ(security().currentLogin(handle), u"ANA"_qs);
}

// Enter in an entry presses the default button; Escape leaves "Troca de Login".
TEST_F(SecurityWindowsTest, EnterAndEscapeActAsInADialog)
{
    const int32_t admin = loginFirstUser();
    ASSERT_TRUE(security().addUser(admin, u"DANI"_qs, u"Dani"_qs));
    const int32_t dani = security().login(u"DANI"_qs, u"DANI"_qs);
    h.start(
        [=, this]() -> QCoro::Task<> { result = co_await seclib::ds_RequirePasswordChange(dani); });
    ASSERT_TRUE(h.type(u"?SenhaAtual"_qs, u"DANI"_qs));
    ASSERT_TRUE(h.type(u"?NovaSenha"_qs, u"d1"_qs));
    ASSERT_TRUE(h.type(u"?Redigita"_qs, u"d1"_qs));
    // Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter. The two
    // parts of this test use one each.
    QTest::keyClick(h.find<QLineEdit>(u"?Redigita"_qs), Qt::Key_Return);
    ASSERT_TRUE(h.waitFor([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    EXPECT_FALSE(security().passwordChangeRequired(dani));

    // Without the reset, the next wait would see the value of the previous procedure and end at
    // once.
    result.reset();
    h.start([=, this]() -> QCoro::Task<> { result = co_await seclib::ds_ChangeLoginEx(admin); });
    ASSERT_TRUE(h.type(u"?Login"_qs, u"DANI"_qs));
    ASSERT_TRUE(h.type(u"?Senha"_qs, u"d1"_qs));
    QTest::keyClick(h.find<QLineEdit>(u"?Senha"_qs), Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_TRUE(h.waitFor([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    // The handle is still the one the first user logged in with, but its user is now Dani.
    EXPECT_EQ(security().currentLogin(admin), u"DANI"_qs);

    result.reset();
    h.start([=, this]() -> QCoro::Task<> { result = co_await seclib::ds_ChangeLoginEx(admin); });
    ASSERT_TRUE(h.type(u"?Login"_qs, u"PHJ"_qs));
    QTest::keyClick(h.find<QLineEdit>(u"?Login"_qs), Qt::Key_Escape);
    ASSERT_TRUE(h.waitFor([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    EXPECT_EQ(h.find(u"TrocaLogin"_qs, 0), nullptr);
    // Escape threw away the login that had been typed, so the change made before it still stands.
    EXPECT_EQ(security().currentLogin(admin), u"DANI"_qs);
}

TEST_F(SecurityWindowsTest, LockedScreenOpensOnlyWithThePassword)
{
    const int32_t handle = loginFirstUser();
    // Another name for the member that the coroutine sets, so that the checks read as what they
    // mean here.
    bool &unlocked = ended;
    h.start([=, this]() -> QCoro::Task<> {
        co_await seclib::ds_LockScreen(handle);
        ended = true;
    });
    auto *lock = h.find(u"BloqueiaTela"_qs);
    ASSERT_NE(lock, nullptr);
    // Tries to close the window without a password. The typing that follows works only if the lock
    // ignored it.
    lock->close();
    ASSERT_TRUE(h.type(u"?Senha"_qs, u"errada"_qs));
    ASSERT_TRUE(h.click(u"?Desbloquear"_qs));
    auto *error = lock->findChild<QLabel *>(u"Error"_qs);
    ASSERT_TRUE(error);
    // A wrong password is reported in the lock window itself, not in a message box to be answered.
    EXPECT_TRUE(h.waitFor([&] { return error->text() == u"Senha incorreta."_qs; }));
    EXPECT_FALSE(unlocked);

    // loginFirstUser has already replaced the initial password, so the current one is taken from
    // firstPassword.
    ASSERT_TRUE(h.type(u"?Senha"_qs, firstPassword));
    ASSERT_TRUE(h.click(u"?Desbloquear"_qs));
    ASSERT_TRUE(h.waitFor([&] { return unlocked; }));
}

TEST_F(SecurityWindowsTest, ConnectedUsersListsTheSessions)
{
    loginFirstUser();
    h.start([] { return seclib::ds_CurrentlyLoggedIn(); });
    auto *list = h.find<QTableWidget>(u"?ListaConectados"_qs);
    ASSERT_NE(list, nullptr);
    // Just the session of loginFirstUser is open. Column 0 shows its login and column 2 the
    // station name set by the fixture.
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->item(0, 0)->text(), u"PHJ"_qs);
    EXPECT_EQ(list->item(0, 2)->text(), u"ESTACAO1"_qs);
    ASSERT_TRUE(h.click(u"?Fechar"_qs));
}

TEST_F(SecurityWindowsTest, PasswordChangeOfTheProgramsWindowReportsItsRefusal)
{
    const int32_t handle = loginFirstUser();
    h.start([=, this]() -> QCoro::Task<> {
        // This call shows the refusal itself and returns its code only after the message has been
        // answered.
        code =
            co_await seclib::ds_ChangePasswordEx(handle, 0, u"errada"_qs, u"nova"_qs, u"nova"_qs);
    });
    win::MessageBox *box = h.messageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->findChild<QLabel *>(u"Text"_qs)->text(), u"A senha atual não confere."_qs);
    ASSERT_TRUE(h.answer(win::Button::Ok));
    ASSERT_TRUE(h.waitFor([&] { return code.has_value(); }));
    EXPECT_EQ(*code, int(seclib::PasswordChange::WrongPassword));

    // Accepted: no message, 0.
    code.reset();
    h.start([=, this]() -> QCoro::Task<> {
        code =
            co_await seclib::ds_ChangePasswordEx(handle, 0, firstPassword, u"nova"_qs, u"nova"_qs);
    });
    ASSERT_TRUE(h.waitFor([&] { return code.has_value(); }));
    EXPECT_EQ(*code, 0);
    EXPECT_NE(security().login(u"PHJ"_qs, u"nova"_qs), 0);
}

TEST_F(SecurityWindowsTest, PasswordChangeThatCannotLockSaysWhichFileIsBusy)
{
    const int32_t handle = loginFirstUser();
    // Taken only after the login, because loginFirstUser has to store a new password and could not
    // do so while the folder is locked.
    OtherStationLock other(folder());
    ASSERT_TRUE(other.held());
    h.start([=, this]() -> QCoro::Task<> {
        code =
            co_await seclib::ds_ChangePasswordEx(handle, 0, firstPassword, u"nova"_qs, u"nova"_qs);
    });
    win::MessageBox *box = h.messageBox();
    ASSERT_NE(box, nullptr);
    const QString busy =
        u"Não foi possível gravar a nova senha.|"_qs + files::busyText(u"SEGUSU"_qs);
    // The | in a message text stands for a line break, so the label shows a newline in its place.
    EXPECT_EQ(box->findChild<QLabel *>(u"Text"_qs)->text(), QString(busy).replace(u'|', u'\n'));
    // The lock goes while the message is still up. The code must be StoreFailed all the same:
    // answering does not try the change again.
    other.release();
    ASSERT_TRUE(h.answer(win::Button::Ok));
    ASSERT_TRUE(h.waitFor([&] { return code.has_value(); }));
    EXPECT_EQ(*code, int(seclib::PasswordChange::StoreFailed));
    // The old password still opens a session, so the failed change wrote nothing.
    EXPECT_NE(security().login(u"PHJ"_qs, firstPassword), 0);
}
