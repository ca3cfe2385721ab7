#include "TinyDisk.h"

#include "platform/files/CreateRoots.h"
#include "platform/seclib/Security.h"

#include <QDir>
#include <gtest/gtest.h>

using seclib::Security;

// A data folder whose disk is full when the clerk logs in: the session cannot be
// recorded, and the login says so naming the file that has no room, never as a wrong
// password.
TEST(FullDiskSession, ALoginOnAFullDiskNamesTheFileThatHasNoRoom)
{
    TinyDisk disk(512);
    if (!disk.mounted())
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    const files::CreateRoot root(disk.path());
    auto &security = Security::instance();
    ASSERT_TRUE(security.setDataFolder(disk.path()));
    ASSERT_TRUE(security.insertFirstUser(u"PHJ"_qs, u"Primeiro"_qs, u"PHJ"_qs));
    const int32_t before = security.login(u"PHJ"_qs, u"PHJ"_qs);
    ASSERT_NE(before, 0);
    security.logout(before);

    ASSERT_TRUE(disk.fill());
    EXPECT_EQ(security.login(u"PHJ"_qs, u"PHJ"_qs), 0);
    const QString said = security.loginStoreError();
    EXPECT_TRUE(said.startsWith(u"registrar sessão: erro "_qs)) << qPrintable(said);
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(disk.pathOf(u"trevolandime.db3"_qs))))
        << qPrintable(said);
    security.shutdown();
}
