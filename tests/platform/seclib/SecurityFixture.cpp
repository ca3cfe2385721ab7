/*
 * Puts the Security instance that all the tests share into a known state: a temporary data folder,
 * a clock the test moves, a station name and one first user. The helpers log users in and replace
 * initial passwords through Security's own calls, so the state they leave is one it accepts.
 * TearDown shuts the instance down and takes the clock away again.
 */
#include "SecurityFixture.h"

#include "platform/files/Files.h"
#include "platform/rt/Context.h"
#include "platform/seclib/PasswordHash.h"
#include "platform/seclib/SecLib.h"

#include <algorithm>

void SecurityFixture::SetUp()
{
    TempFolderTest::SetUp();
    // Interactive Argon2 limits cost most of these tests' time under the sanitizers.
    seclib::PasswordHash::setWorkFactor(seclib::PasswordHash::WorkFactor::Minimal);
    seclib::SecuritySettings settings;
    settings.firstUserLogin = QStringLiteral("PHJ");
    settings.firstUserPassword = QStringLiteral("PHJ");
    settings.firstUserName = QStringLiteral("Administrador");
    settings.sessionExpirySeconds = 180;
    security().setSettings(settings);
    // The lambda reads the member through this, so adding to clock moves the time Security sees at
    // once.
    security().setClock([this] { return clock; });
    security().setStation(QStringLiteral("ESTACAO1"));
    ASSERT_TRUE(security().setDataFolder(folder())) << security().lastError().toStdString();
    security().declareAccess(seclib::Security::maintenanceAccessName(),
                             seclib::Security::maintenanceTemplate());
    ASSERT_TRUE(security().insertFirstUser(u"PHJ"_qs, u"Administrador"_qs, u"PHJ"_qs));
}

void SecurityFixture::TearDown()
{
    security().shutdown();
    // The clock lambda points into this fixture and must not stay behind when the fixture is
    // destroyed.
    security().setClock(nullptr);
}

int32_t SecurityFixture::loginFirstUser()
{
    const int32_t handle = security().login(u"PHJ"_qs, firstPassword);
    // Only the first call gets in here. Later calls log in with the password kept in
    // firstPassword.
    if (handle && security().passwordChangeRequired(handle)) {
        const QString chosen = QStringLiteral("Adm2026");
        EXPECT_EQ(security().changePassword(handle, firstPassword, chosen, chosen),
                  seclib::PasswordChange::Changed);
        firstPassword = chosen;
    }
    return handle;
}

int16_t SecurityFixture::addUserWithPassword(const QString &login, const QString &password)
{
    const int32_t admin = loginFirstUser();
    EXPECT_TRUE(security().addUser(admin, login, login + u" da Silva"_qs))
        << security().lastError().toStdString();
    security().logout(admin);
    // A new user's initial password is its login, so the login is passed twice here and again as
    // the old password below.
    const int32_t handle = security().login(login, login);
    EXPECT_NE(handle, 0);
    EXPECT_EQ(security().changePassword(handle, login, password, password),
              seclib::PasswordChange::Changed);
    const int16_t id = security().userId(handle);
    security().logout(handle);
    return id;
}

void SecurityFixture::placeDataFiles(std::initializer_list<const char *> created)
{
    const auto &loginFiles = seclib::ds_DataFiles();
    // Only files with a variable name are moved, each to its label in the test's folder.
    for (files::DataFile *file : files::DataFile::all())
        if (file->nameKind() == files::NameKind::Variable &&
            std::find(loginFiles.begin(), loginFiles.end(), file) == loginFiles.end())
            file->setName(pathOf(file->label()));
    rt::Context setup;
    rt::ContextScope scope(setup);
    for (const char *label : created) {
        files::DataFile *file = files::DataFile::byLabel(QString::fromLatin1(label));
        ASSERT_TRUE(file && file->create()) << label;
        file->close();
    }
}
