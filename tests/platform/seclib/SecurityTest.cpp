/*
 * Checks logins, rights, password changes, sessions and store failures at the level of Security's
 * own calls, without windows. Most tests start from the fixture's first user, add others through
 * that user's handle, and then compare what a handle is allowed with what store() holds. A login
 * that is refused gives handle 0. Failures are provoked by denying access to the database or by
 * holding a lock on the data folder, and the same calls are expected to work again once that is
 * lifted.
 */
#include "AnotherAccount.h"
#include "OtherStationLock.h"
#include "SecurityFixture.h"

#include "platform/files/BusyText.h"
#include "platform/files/ContextFiles.h"
#include "platform/files/CreateRoots.h"
#include "platform/files/DataFile.h"
#include "platform/rt/Ini.h"
#include "platform/seclib/SecLib.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

using seclib::PasswordChange;
using seclib::Security;

// Runs without the fixture, because SetUp would already have inserted a first user. It therefore
// sets the data folder and shuts Security down itself.
TEST(SecurityEmptyStore, FirstUserIsCreatedOnceAndGetsEveryRightAfterItsFirstPassword)
{
    QTemporaryDir dir;
    const files::CreateRoot root(dir.path()); // the data folder
    auto &security = Security::instance();
    ASSERT_TRUE(security.setDataFolder(dir.path()));
    EXPECT_EQ(security.countUsers(), 0);
    // A first user can be inserted only while there is none. The next two calls try it directly
    // and from the settings, and the count must stay at 1.
    ASSERT_TRUE(security.insertFirstUser(u"PHJ"_qs, u"Primeiro"_qs, u"PHJ"_qs));
    EXPECT_FALSE(security.insertFirstUser(u"OUTRO"_qs, u"Outro"_qs, u"X"_qs));
    EXPECT_FALSE(seclib::ds_InsertFirstUserFromSettings(u"TREVOLANDIME | Menu Principal"_qs));
    EXPECT_EQ(security.countUsers(), 1);

    // The published default login opens only the password change.
    const int32_t handle = security.login(u"PHJ"_qs, u"PHJ"_qs);
    // The session is real, but everything asked of it up to the password change has to be refused,
    // and the count of users must still be 1 at the end.
    ASSERT_NE(handle, 0);
    EXPECT_TRUE(security.passwordChangeRequired(handle));
    EXPECT_EQ(security.allowed(handle, u"Menu Principal"_qs), 0);
    EXPECT_EQ(security.allowed(handle, Security::maintenanceAccessName()), 0);
    EXPECT_FALSE(security.addUser(handle, u"ANA"_qs, u"Ana"_qs));
    EXPECT_TRUE(security.users(handle).empty());
    EXPECT_FALSE(security.setAdministrator(handle, 1, true));
    EXPECT_FALSE(security.setRights(handle, 1, u"Menu Principal"_qs, -1));
    EXPECT_FALSE(security.resetPassword(handle, 1));
    EXPECT_EQ(security.countUsers(), 1);

    ASSERT_EQ(security.changePassword(handle, u"PHJ"_qs, u"Forte1"_qs, u"Forte1"_qs),
              PasswordChange::Changed);
    // The handle from before the change stays in use; the restriction is lifted without a new
    // login.
    EXPECT_FALSE(security.passwordChangeRequired(handle));
    EXPECT_EQ(security.login(u"PHJ"_qs, u"PHJ"_qs), 0);
    EXPECT_TRUE(security.addUser(handle, u"ANA"_qs, u"Ana"_qs));
    // -1 has every bit of the rights word set. The first user gets it even for an access name that
    // nothing has declared, as the next line shows.
    EXPECT_EQ(security.allowed(handle, u"Menu Principal"_qs), -1);
    EXPECT_EQ(security.allowed(handle, u"Declarada Depois"_qs), -1);
    EXPECT_EQ(security.userId(handle), 1);
    EXPECT_EQ(security.currentName(handle), u"Primeiro"_qs);
    // Closes the store before QTemporaryDir removes the folder under it.
    security.shutdown();
}

// Runs a table of entries through login. Trailing blanks are ignored in both entries, while the
// case of the password counts, so "phj" is refused where "PHJ" is accepted.
TEST_F(SecurityFixture, LoginIsRefusedUnlessLoginAndPasswordMatch)
{
    struct Case
    {
        QString login, password;
        bool accepted;
    };
    const Case cases[] = {
        {u"PHJ"_qs, u"PHJ"_qs, true},
        {u"PHJ         "_qs, u"PHJ         "_qs, true}, // entries padded to their width
        {u"PHJ"_qs, u"phj"_qs, false},
        {u"PHJ"_qs, u"PHJX"_qs, false},
        {u"PHJ"_qs, QString(), false},
        {u"NINGUEM"_qs, u"PHJ"_qs, false},
        {QString(), QString(), false},
    };
    for (const Case &c : cases) {
        const int32_t handle = security().login(c.login, c.password);
        EXPECT_EQ(handle != 0, c.accepted)
            << c.login.toStdString() << "/" << c.password.toStdString();
        // The refused cases pass 0 here, so logout also runs with a handle that stands for no
        // session.
        security().logout(handle);
    }
}

// Refuses this account the data folder's database, after the test has seen the refusal
// itself; gives it back when it goes.
class RefusedDatabase
{
public:
    explicit RefusedDatabase(const QString &folder)
        : m_folder(folder), m_database(QDir(folder).filePath(u"trevolandime.db3"_qs))
    {
        files::ContextFiles::current().closeFolder(m_folder); // a start that holds nothing open
        // Takes every mode bit off the database and expects the access to fail with EACCES. An
        // account that file modes do not stop would give another result, so the tests assert
        // refused() before they rely on anything else.
        m_refused = AnotherAccount::refusalOf(m_database, 0) == EACCES;
    }
    ~RefusedDatabase() { giveBack(); }
    // Restores the mode and closes the folder, so that the next use opens the database anew. It
    // may run twice, once from the test and once from the destructor.
    void giveBack()
    {
        ::chmod(QFile::encodeName(m_database).constData(), 0660);
        files::ContextFiles::current().closeFolder(m_folder);
    }
    bool refused() const { return m_refused; }
    // The text expected inside the messages: the refusal, then the path of the database with the
    // platform's own separators.
    QString cause() const
    {
        return u"Acesso negado pelo sistema a "_qs + QDir::toNativeSeparators(m_database);
    }

private:
    QString m_folder, m_database;
    bool m_refused = false;
};

// Users whose database the system refuses this account are no invalid login, whether it
// was refused once the store was set or already when the program pointed the login at it
// (the store is kept): the login says it could not read them, naming the cause and the
// database, and logs in once the database is given back.
TEST_F(SecurityFixture, ALoginWhoseUsersTheSystemRefusesSaysWhyInsteadOfInvalid)
{
    TREV_AS_AN_ACCOUNT_MODES_REFUSE();
    // Each round builds its own refusal and lifts it again, so the second starts from a readable
    // database like the first.
    for (const bool setWhileRefused : {false, true}) {
        SCOPED_TRACE(setWhileRefused ? "refused when set" : "refused once set");
        RefusedDatabase database(folder());
        ASSERT_TRUE(database.refused()) << "the account is not refused";
        if (setWhileRefused) {
            EXPECT_FALSE(security().setDataFolder(folder()));
        }

        // The result is 0, just as for a wrong password. Only loginStoreError() tells the two
        // apart.
        EXPECT_EQ(security().login(u"PHJ"_qs, u"PHJ"_qs), 0);
        const QString said = security().loginStoreError();
        EXPECT_TRUE(said.startsWith(u"Não foi possível ler o cadastro de usuários.|"_qs))
            << qPrintable(said);
        EXPECT_TRUE(said.contains(database.cause())) << qPrintable(said);
        database.giveBack();
        const int32_t handle = security().login(u"PHJ"_qs, u"PHJ"_qs);
        EXPECT_NE(handle, 0);
        // A login that works also clears the message left by the one before.
        EXPECT_TRUE(security().loginStoreError().isEmpty());
        security().logout(handle);
    }
}

// Rights that cannot be read are no missing right: allowed() gives nothing and says which
// file failed and why; a right simply not given is no failure.
TEST_F(SecurityFixture, RightsThatCannotBeReadAreToldApartFromRightsNotGiven)
{
    TREV_AS_AN_ACCOUNT_MODES_REFUSE();
    const int16_t ana = addUserWithPassword(u"ANA"_qs, u"segredo"_qs);
    const int32_t admin = loginFirstUser();
    ASSERT_TRUE(security().setRights(admin, ana, u"PesquisaProdutos"_qs, 0b11));
    security().logout(admin);
    const int32_t handle = security().login(u"ANA"_qs, u"segredo"_qs);
    ASSERT_NE(handle, 0);
    // Ana was given nothing under this name, so 0 is the true answer and no failure may be
    // recorded.
    EXPECT_EQ(security().allowed(handle, u"PesquisaGrupos"_qs), 0);
    EXPECT_FALSE(security().rightsFailure());
    {
        // The braces matter: the destructor gives the database back before the checks that follow
        // the block.
        RefusedDatabase database(folder());
        ASSERT_TRUE(database.refused()) << "the account is not refused";
        EXPECT_EQ(security().allowed(handle, u"PesquisaProdutos"_qs), 0);
        const auto failure = security().rightsFailure();
        ASSERT_TRUE(failure);
        // The failure carries the path of the table SEGUSU in the data folder, while its text
        // names the database file that was refused.
        EXPECT_EQ(failure->file, QDir(folder()).filePath(u"SEGUSU"_qs));
        EXPECT_TRUE(failure->text.contains(database.cause())) << qPrintable(failure->text);
        EXPECT_EQ(failure->error.code, 5);
    }
    // The same handle gets its rights back without a new login, and the successful read clears the
    // failure.
    EXPECT_EQ(security().allowed(handle, u"PesquisaProdutos"_qs), 0b11);
    EXPECT_FALSE(security().rightsFailure());
    security().logout(handle);
}

// Rights are one word of bits per user and access name. What is set must come back unchanged for
// that name and must not spill over to another.
TEST_F(SecurityFixture, RightsWordsGrantAndDenyPerAccessName)
{
    const int16_t ana = addUserWithPassword(u"ANA"_qs, u"segredo"_qs);
    const int32_t admin = loginFirstUser();
    ASSERT_TRUE(security().setRights(admin, ana, u"PesquisaProdutos"_qs, 0b101));
    // Bit 22 lies beyond 16 bits, so a word cut short anywhere on its way through the store would
    // show up here.
    ASSERT_TRUE(security().setRights(admin, ana, u"Menu Principal"_qs, 1 | (1 << 22)));

    const int32_t handle = security().login(u"ANA"_qs, u"segredo"_qs);
    ASSERT_NE(handle, 0);
    EXPECT_EQ(security().allowed(handle, u"PesquisaProdutos"_qs), 0b101);
    EXPECT_EQ(security().allowed(handle, u"Menu Principal"_qs), 1 | (1 << 22));
    EXPECT_EQ(security().allowed(handle, u"PesquisaGrupos"_qs), 0) << "a new user has none";
    EXPECT_EQ(security().allowed(0, u"PesquisaProdutos"_qs), 0) << "no handle, no rights";

    // Revoked by the administrator at another moment: the next check sees it.
    ASSERT_TRUE(security().setRights(admin, ana, u"PesquisaProdutos"_qs, 0b100));
    // The word went from 0b101 to 0b100, so bit 0 is gone although Ana's session was opened before
    // the change.
    EXPECT_EQ(security().allowed(handle, u"PesquisaProdutos"_qs) & 1, 0);
}

// Goes through the refusals twice: first Ana has no maintenance rights at all, then she has all of
// them but MayRemove. The second pass shows which calls those rights open and which stay closed.
TEST_F(SecurityFixture, RightsCannotBeRaisedWithoutTheMaintenanceRights)
{
    const int16_t ana = addUserWithPassword(u"ANA"_qs, u"segredo"_qs);
    const int16_t beto = addUserWithPassword(u"BETO"_qs, u"outra"_qs);
    const int32_t admin = loginFirstUser();
    const int32_t handle = security().login(u"ANA"_qs, u"segredo"_qs);

    // Asking for -1 on her own user would give Ana every right under this name.
    EXPECT_FALSE(security().setRights(handle, ana, u"Menu Principal"_qs, -1));
    EXPECT_FALSE(security().addUser(handle, u"CARLA"_qs, u"Carla"_qs));
    EXPECT_FALSE(security().setAdministrator(handle, ana, true));

    // With the maintenance rights she manages others, never herself.
    ASSERT_TRUE(security().setRights(admin, ana, Security::maintenanceAccessName(),
                                     Security::MayOpen | Security::MayAdd | Security::MayChange));
    ASSERT_TRUE(security().setRights(admin, ana, u"Menu Principal"_qs, 1)); // hers to give
    // Two things make this pass: Ana holds MayChange on the maintenance name, and she holds bit 0
    // of "Menu Principal" herself.
    EXPECT_TRUE(security().setRights(handle, beto, u"Menu Principal"_qs, 1));
    EXPECT_FALSE(security().setRights(handle, ana, u"Menu Principal"_qs, -1));
    EXPECT_FALSE(security().setAdministrator(handle, ana, true));
    EXPECT_FALSE(security().removeUser(handle, beto)) << "no MayRemove";
    // Even the first user, who has every right, cannot remove the user it is logged in as.
    EXPECT_FALSE(security().removeUser(admin, security().userId(admin))) << "not oneself";
}

// A user with the maintenance rights but no administrator: every step that would
// let her raise her own rights through another user is refused.
TEST_F(SecurityFixture, MaintenanceRightsDoNotLeadToEveryRight)
{
    const int16_t ana = addUserWithPassword(u"ANA"_qs, u"segredo"_qs);
    const int16_t beto = addUserWithPassword(u"BETO"_qs, u"outra"_qs);
    const int32_t admin = loginFirstUser();
    // All four maintenance bits, so that no refusal below can be put down to a missing one. What
    // Ana lacks is being an administrator.
    const int32_t every =
        Security::MayOpen | Security::MayAdd | Security::MayChange | Security::MayRemove;
    ASSERT_TRUE(security().setRights(admin, ana, Security::maintenanceAccessName(), every));
    ASSERT_TRUE(security().setRights(admin, ana, u"PesquisaProdutos"_qs, 0b011));
    ASSERT_TRUE(security().setRights(admin, beto, u"PesquisaProdutos"_qs, 0b100));
    const int32_t handle = security().login(u"ANA"_qs, u"segredo"_qs);
    ASSERT_NE(handle, 0);

    // 1. the maintenance rights to another user
    EXPECT_FALSE(security().setRights(handle, beto, Security::maintenanceAccessName(), every));
    // The name in lower case must be refused as well, so that another spelling is no way round the
    // rule.
    EXPECT_FALSE(security().setRights(handle, beto, u"manutenção de usuários"_qs, every));
    // 2. a password reset, which would tell her his password
    EXPECT_FALSE(security().resetPassword(handle, beto));
    // 3. so she cannot log in as him
    EXPECT_EQ(security().login(u"BETO"_qs, u"BETO"_qs), 0);
    // 4. nor grant herself anything
    EXPECT_FALSE(security().setRights(handle, ana, u"Menu Principal"_qs, -1));
    // Bits she does not hold herself are neither given nor taken.
    EXPECT_FALSE(security().setRights(handle, beto, u"PesquisaProdutos"_qs, -1));
    // Ana holds 0b011 and Beto has 0b100. A word of 0 would clear his bit 2, which she lacks, so
    // it is refused. Going to 0b111 and back to 0b100 touches only bits 0 and 1, which she holds,
    // so both calls pass.
    EXPECT_FALSE(security().setRights(handle, beto, u"PesquisaProdutos"_qs, 0));
    EXPECT_TRUE(security().setRights(handle, beto, u"PesquisaProdutos"_qs, 0b111));
    EXPECT_TRUE(security().setRights(handle, beto, u"PesquisaProdutos"_qs, 0b100));
    // Reads the store directly, past the checks made for a handle, to show that the refused calls
    // left nothing behind.
    EXPECT_EQ(security().store()->rights(beto, Security::maintenanceAccessName()), 0);
    EXPECT_EQ(security().store()->rights(beto, u"PesquisaProdutos"_qs), 0b100);
    EXPECT_NE(security().login(u"BETO"_qs, u"outra"_qs), 0);
}

// Follows one user through the initial password, its replacement and a reset, with a right that is
// stored from the start and takes effect only in between.
TEST_F(SecurityFixture, NewUserMustReplaceItsInitialPasswordBeforeAnything)
{
    const int32_t admin = loginFirstUser();
    ASSERT_TRUE(security().addUser(admin, u"ANA"_qs, u"Ana Souza"_qs));
    // Ana has no session yet, so her id comes from the store rather than from a handle.
    const int16_t ana = security().store()->userByLogin(u"ANA"_qs)->id;
    ASSERT_TRUE(security().setRights(admin, ana, u"PesquisaProdutos"_qs, 1));

    const int32_t handle = security().login(u"ANA"_qs, u"ANA"_qs); // initial password = login
    ASSERT_NE(handle, 0);
    EXPECT_TRUE(security().passwordChangeRequired(handle));
    // The right is stored as 1 but withheld. The same question gives 1 after the change below,
    // with nothing granted in the meantime.
    EXPECT_EQ(security().allowed(handle, u"PesquisaProdutos"_qs), 0);

    // Typing the initial password again does not count as replacing it, or the rule could be met
    // without a new password.
    EXPECT_EQ(security().changePassword(handle, u"ANA"_qs, u"ANA"_qs, u"ANA"_qs),
              PasswordChange::SameAsOld);
    ASSERT_EQ(security().changePassword(handle, u"ANA"_qs, u"nova1"_qs, u"nova1"_qs),
              PasswordChange::Changed);
    EXPECT_FALSE(security().passwordChangeRequired(handle));
    EXPECT_EQ(security().allowed(handle, u"PesquisaProdutos"_qs), 1);

    // A reset by the administrator starts it over.
    ASSERT_TRUE(security().resetPassword(admin, ana));
    // The reset reaches a session that is already open: Ana's handle is restricted again at once.
    EXPECT_TRUE(security().passwordChangeRequired(handle));
    EXPECT_EQ(security().login(u"ANA"_qs, u"nova1"_qs), 0);
}

// Each row is one way to fill in the three entries, with the result it must give. All rows use the
// same handle.
TEST_F(SecurityFixture, PasswordChangeNeedsTheOldOneAndTwoEqualNewOnes)
{
    const int32_t handle = security().login(u"PHJ"_qs, u"PHJ"_qs);
    struct Case
    {
        const char16_t *oldPassword, *newPassword, *verify;
        PasswordChange result;
    };
    // The order matters. Every row before the last fails, so "PHJ" is still the old password for
    // the next one; a row placed after the last would need "nova". The row expecting TooLong has
    // 13 characters.
    const Case cases[] = {
        {u"errada", u"nova", u"nova", PasswordChange::WrongPassword},
        {u"PHJ", u"nova", u"novo", PasswordChange::Mismatch},
        {u"PHJ", u"", u"", PasswordChange::Empty},
        {u"PHJ", u"1234567890123", u"1234567890123", PasswordChange::TooLong},
        {u"PHJ", u"PHJ", u"PHJ", PasswordChange::SameAsOld},
        {u"PHJ", u"nova  ", u"nova", PasswordChange::Changed}, // padded entries
    };
    for (const Case &c : cases)
        EXPECT_EQ(security().changePassword(handle, QString::fromUtf16(c.oldPassword),
                                            QString::fromUtf16(c.newPassword),
                                            QString::fromUtf16(c.verify)),
                  c.result)
            << QString::fromUtf16(c.newPassword).toStdString();
    // With handle 0 the answer is NotLoggedIn, although "nova" is the first user's password by
    // now.
    EXPECT_EQ(security().changePassword(0, u"nova"_qs, u"x"_qs, u"x"_qs),
              PasswordChange::NotLoggedIn);
    EXPECT_EQ(security().login(u"PHJ"_qs, u"PHJ"_qs), 0);
    // The password was entered as "nova" followed by two blanks. That it opens without them shows
    // that they were dropped before it was stored.
    EXPECT_NE(security().login(u"PHJ"_qs, u"nova"_qs), 0);
    // ds_ChangePassword returns the PasswordChange value as an int.
    EXPECT_EQ(seclib::ds_ChangePassword(handle, 0, u"x"_qs, u"y"_qs, u"y"_qs),
              int(PasswordChange::WrongPassword));
}

// The hint spells out a login and a password, so it may appear only while that pair really opens
// the session.
TEST_F(SecurityFixture, FirstUserHintOnlyWhileItsPasswordIsTheInitialOne)
{
    EXPECT_EQ(security().firstUserHint(), u"Login: PHJ e Senha: PHJ, ambos em maiúsculas"_qs);
    const int32_t handle = security().login(u"PHJ"_qs, u"PHJ"_qs);
    ASSERT_EQ(security().changePassword(handle, u"PHJ"_qs, u"outra"_qs, u"outra"_qs),
              PasswordChange::Changed);
    // Both answers come from the stored user: nothing in the settings has changed since the hint
    // was shown.
    EXPECT_FALSE(security().firstUserHasInitialPassword());
    EXPECT_TRUE(security().firstUserHint().isEmpty());
}

// Looks at the database from outside, first as raw bytes and then through a connection of its own,
// so that nothing Security does on reading can hide what is stored.
TEST_F(SecurityFixture, StoredTablesHoldNoPasswordInTheClear)
{
    addUserWithPassword(u"ANA"_qs, u"Xyzzy-segre"_qs);
    // Closes the store first, so that the file is read when Security is done with it.
    security().shutdown();

    QFile file(pathOf(u"trevolandime.db3"_qs));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Searches the whole file and not just the current rows, since SQLite can leave old content in
    // pages it no longer uses.
    EXPECT_FALSE(bytes.contains("Xyzzy-segre"));

    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(pathOf(u"trevolandime.db3"_qs).toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT LOGIN, SENHA FROM SEGUSU", -1, &st, nullptr);
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        const QString login =
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        const QString hash =
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
        EXPECT_TRUE(hash.startsWith(u"$argon2id$"_qs)) << hash.toStdString();
        // An initial password equals the login, so a hash column containing the login would give
        // such a password away.
        EXPECT_FALSE(hash.contains(login)) << "not even the initial password";
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    // One row for the first user and one for Ana. Without this count, a query that failed would
    // skip the loop and let the test pass.
    EXPECT_EQ(rows, 2);
}

// A program keeps its handle across a change of login, so everything asked through that handle has
// to follow the new user.
TEST_F(SecurityFixture, ChangeOfLoginSwapsTheUserBehindTheSameHandle)
{
    addUserWithPassword(u"ANA"_qs, u"segredo"_qs);
    const int32_t handle = loginFirstUser();
    EXPECT_FALSE(security().changeLogin(handle, u"ANA"_qs, u"errada"_qs));
    // A failed change leaves the first user logged in rather than ending the session.
    EXPECT_EQ(security().currentLogin(handle), u"PHJ"_qs);

    ASSERT_TRUE(security().changeLogin(handle, u"ANA"_qs, u"segredo"_qs));
    EXPECT_EQ(security().currentLogin(handle), u"ANA"_qs);
    // The handle had every right as the first user. Ana was given none, so the same handle now
    // gets 0.
    EXPECT_EQ(security().allowed(handle, u"Menu Principal"_qs), 0);
    const auto sessions = security().connectedUsers();
    // The session changed its user and no second one was opened. Ana's earlier sessions were
    // logged out by the helper.
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].login, u"ANA"_qs);
}

// The fixture sets the expiry to 180 seconds, and the test moves the clock around that limit.
TEST_F(SecurityFixture, SessionsOfAStationNotSeenForAWhileExpire)
{
    const int32_t handle = loginFirstUser();
    seclib::SessionInfo stale;
    stale.userId = 1;
    stale.login = u"PHJ"_qs;
    stale.station = u"PAROU"_qs;
    stale.started = stale.lastSeen = clock;
    // Puts the session of another station straight into the store. Nothing here sends heartbeats
    // for it, so its lastSeen stays at the start time.
    ASSERT_NE(security().store()->openSession(stale), 0);
    ASSERT_EQ(security().connectedUsers().size(), 2u);

    clock += 120;
    security().heartbeat(); // this station says it is there; the other is silent
    clock += 120;
    auto sessions = security().connectedUsers();
    // After 240 seconds the other station was last seen 240 seconds ago, past the limit of 180.
    // This one was seen at its heartbeat 120 seconds ago and stays.
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].station, u"ESTACAO1"_qs);

    // A station counted as gone while it was busy comes back at its next heartbeat.
    clock += 1000;
    // The last heartbeat is now 1120 seconds old (120 + 1000), so this station's own session is no
    // longer listed either.
    EXPECT_TRUE(security().connectedUsers().empty());
    security().heartbeat();
    EXPECT_EQ(security().connectedUsers().size(), 1u);

    security().logout(handle);
    EXPECT_TRUE(security().connectedUsers().empty());
}

// Another data folder means other users. The handle belongs to the store it was opened in and is
// not carried over.
TEST_F(SecurityFixture, StoreFollowsTheDataFolder)
{
    const int32_t handle = loginFirstUser();
    QTemporaryDir other;
    const files::CreateRoot root(other.path()); // another data folder
    ASSERT_TRUE(security().setDataFolder(other.path()));
    EXPECT_FALSE(security().isLoggedIn(handle));
    EXPECT_EQ(security().countUsers(), 0);
    ASSERT_TRUE(security().setDataFolder(folder()));
    // The first user is still there: going to another folder left the first store as it was.
    EXPECT_EQ(security().countUsers(), 1);
}

TEST(SecurityMessages, AccessRestrictedIsAPortugueseText)
{
    const QString text = seclib::ds_SecwinMessageText(u"AccessRestricted"_qs);
    // The key must not come back as the text, which is what a lookup without a translation might
    // show.
    EXPECT_FALSE(text.contains(u"AccessRestricted"_qs));
    EXPECT_TRUE(text.contains(u"Acesso restrito"_qs));
}

TEST_F(SecurityFixture, WithoutAFolderTheStoreFollowsTheNamesTheFilesAreGiven)
{
    // As the data-path manager's Apply does for the files registered with it.
    auto pointAt = [](const QString &folder) {
        // Changes only the names of the login library's files. Security is not told, so it has to
        // notice the new names at its next call.
        for (files::DataFile *file : seclib::ds_DataFiles())
            file->setName(folder + u'/' + file->label());
    };
    // An empty folder makes the store follow the files' names, which still point into the
    // fixture's folder at this moment.
    ASSERT_TRUE(security().setDataFolder(QString()));
    EXPECT_EQ(security().countUsers(), 1) << "the names given by the fixture's folder";

    QTemporaryDir other;
    const files::CreateRoot root(other.path()); // another data folder
    pointAt(other.path());
    // There has been no call of setDataFolder since the names changed, yet the users counted are
    // those of the new folder.
    EXPECT_EQ(security().countUsers(), 0);
    EXPECT_TRUE(security().insertFirstUser(u"OUTRO"_qs, u"Outro"_qs, u"O"_qs));
    pointAt(folder());
    EXPECT_EQ(security().countUsers(), 1);
    // "OUTRO" was inserted while the names pointed to the other folder and must not turn up in
    // this one.
    EXPECT_FALSE(security().store()->userByLogin(u"OUTRO"_qs).has_value());
}

TEST(SecuritySettingsFile, MissingKeysTakeTheProgramsValuesAndAreWrittenOut)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"SEGURANCA.INI"_qs);
    // The file does not exist yet, so every value read here is a default. Loading also writes the
    // file, which is checked below.
    const auto settings = seclib::SecuritySettings::load(file);
    EXPECT_EQ(settings.superUserCode, u"RTB-WXN"_qs);
    EXPECT_EQ(settings.firstUserLogin, u"PHJ"_qs);
    EXPECT_EQ(settings.firstUserPassword, u"PHJ"_qs);
    // With a heartbeat as long as the expiry, a station that is running could be counted as gone
    // between two of its heartbeats.
    EXPECT_LT(settings.heartbeatSeconds, settings.sessionExpirySeconds);
    ASSERT_TRUE(QFile::exists(file));

    ASSERT_TRUE(rt::putIni(u"Seguranca"_qs, u"LoginPrimeiroUsuario"_qs, u"ADM"_qs, file));
    // A key that is present wins over the default, so an edited file keeps its value.
    EXPECT_EQ(seclib::SecuritySettings::load(file).firstUserLogin, u"ADM"_qs);
}

// Another station writing in the data folder past the lock wait: every write of the
// login tables names the busy file, says nothing was written, and writes nothing.
// A suite of its own: its lock waits run beside the other suites.
using BusyLoginTablesTest = SecurityFixture;

TEST_F(BusyLoginTablesTest, WritesThatCannotLockSaySoAndChangeNothing)
{
    const int16_t ana = addUserWithPassword(u"ANA"_qs, u"segredo"_qs);
    const int32_t admin = loginFirstUser();
    const QString access = Security::maintenanceAccessName();
    ASSERT_TRUE(security().setRights(admin, ana, access, 1));
    // Ana logs in before the lock is taken, because the password change further down needs her
    // handle while the folder is busy.
    const int32_t anaHandle = security().login(u"ANA"_qs, u"segredo"_qs);
    ASSERT_NE(anaHandle, 0);
    // Puts every user into one line with login, name, hash, both flags and the rights word, so
    // that a single comparison finds any trace of a write that was refused.
    const auto snapshot = [&] {
        QStringList rows;
        for (const auto &u : security().store()->users())
            rows << QStringLiteral("%1/%2/%3/%4/%5/%6")
                        .arg(u.login, u.name, QString::fromLatin1(u.passwordHash))
                        .arg(u.administrator)
                        .arg(u.initialPassword)
                        .arg(security().store()->rights(u.id, access));
        return rows;
    };
    const QStringList before = snapshot();

    struct Case
    {
        const char *what;
        std::function<bool()> write;
        QString file;
    };
    // The writes go through the administrator's handle. They can all use the same user, even after
    // "remove", because none of them may take effect while the lock is held.
    const Case cases[] = {
        {"add", [&] { return security().addUser(admin, u"BIA"_qs, u"Bia"_qs); }, u"SEGUSU"_qs},
        {"rename", [&] { return security().renameUser(admin, ana, u"Ana Maria"_qs); },
         u"SEGUSU"_qs},
        {"reset", [&] { return security().resetPassword(admin, ana); }, u"SEGUSU"_qs},
        {"administrator", [&] { return security().setAdministrator(admin, ana, true); },
         u"SEGUSU"_qs},
        {"remove", [&] { return security().removeUser(admin, ana); }, u"SEGUSU"_qs},
        {"rights", [&] { return security().setRights(admin, ana, access, 3); }, u"SEGDIR"_qs},
    };
    OtherStationLock other(folder());
    ASSERT_TRUE(other.held());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.write());
        // Compares only the end, so a message may say first what failed. The rights are kept in
        // SEGDIR, which is why that case names another file than the rest.
        EXPECT_TRUE(security().lastError().endsWith(files::busyText(c.file)))
            << security().lastError().toStdString();
    }
    // Stands apart from the table because it returns a PasswordChange instead of a bool.
    EXPECT_EQ(security().changePassword(anaHandle, u"segredo"_qs, u"nova1"_qs, u"nova1"_qs),
              PasswordChange::StoreFailed);
    EXPECT_EQ(seclib::passwordChangeText(PasswordChange::StoreFailed, security().lastError()),
              u"Não foi possível gravar a nova senha.|"_qs + files::busyText(u"SEGUSU"_qs));
    other.release();

    EXPECT_EQ(snapshot(), before);
    // Neither the refused reset nor the refused change touched Ana's password.
    EXPECT_NE(security().login(u"ANA"_qs, u"segredo"_qs), 0);
    // Once the other station is done the same writes go through.
    EXPECT_TRUE(security().renameUser(admin, ana, u"Ana Maria"_qs));
    EXPECT_EQ(security().changePassword(anaHandle, u"segredo"_qs, u"nova1"_qs, u"nova1"_qs),
              PasswordChange::Changed);
}
