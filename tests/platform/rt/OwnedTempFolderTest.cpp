#include "platform/rt/OwnedTempFolder.h"
#include "platform/rt/PrivateTempFolder.h"

#include "AnotherAccount.h"
#include "PrivateTemp.h"
#include "TempFolderTest.h"
#include "WorkFolderBait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

// The temporary folder is the test's own for the test's length.
class OwnedTempFolderTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        m_savedTemp = qgetenv("TMPDIR");
        temp = pathOf(QStringLiteral("tmp"));
        QDir().mkpath(temp);
        qputenv("TMPDIR", temp.toLocal8Bit());
    }
    void TearDown() override { qputenv("TMPDIR", m_savedTemp); }

    static int modeOf(const QString &path)
    {
        struct stat status
        {
        };
        return ::lstat(QFile::encodeName(path).constData(), &status) == 0
                   ? int(status.st_mode & 07777)
                   : -1;
    }

    QString temp;

private:
    QByteArray m_savedTemp;
};

// Made when missing, the account's alone; refused, naming it, when another account could
// have put it there first. Nothing is removed or changed then, and no run folder is made.
TEST_F(OwnedTempFolderTest, TheAccountsOwnFolderIsMadeAloneOrRefusedWhenAnotherCouldHaveMadeIt)
{
    const QString own = privateTempIn(temp);
    struct Case
    {
        const char *what;
        std::function<void()> prepare;
        bool refused;
    };
    WorkFolderBait bait(pathOf(QStringLiteral("usuario")));
    const Case cases[] = {
        {"missing", [] {}, false},
        {"a link to a folder of the user's", [&] { ASSERT_TRUE(QFile::link(bait.target(), own)); },
         true},
        {"a folder of another account",
         [&] {
             ASSERT_TRUE(QDir().mkdir(own));
             ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0700), 0);
             ASSERT_EQ(::chown(QFile::encodeName(own).constData(), 65534, 65534), 0);
         },
         true},
        {"a folder others may enter",
         [&] {
             ASSERT_TRUE(QDir().mkdir(own));
             ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0777), 0);
         },
         true},
        {"the account's own, left by an earlier run",
         [&] {
             ASSERT_TRUE(QDir().mkdir(own));
             ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0700), 0);
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (QString::fromLatin1(c.what).contains(u"another account") && ::getuid() != 0)
            continue;
        QFile::remove(own);
        QDir(own).removeRecursively();
        c.prepare();
        const int modeBefore = modeOf(own);
        QString error;
        const QString path = rt::PrivateTempFolder::path(error);
        rt::OwnedTempFolder run(QStringLiteral("estoque-trabalho-"));
        if (c.refused) {
            EXPECT_TRUE(path.isEmpty());
            EXPECT_TRUE(error.contains(QDir::toNativeSeparators(own))) << qPrintable(error);
            EXPECT_FALSE(run.isValid());
            EXPECT_EQ(run.errorString(), error);
            EXPECT_EQ(modeOf(own), modeBefore);
        } else {
            EXPECT_EQ(path, own) << qPrintable(error);
            EXPECT_EQ(modeOf(own), 0700);
            ASSERT_TRUE(run.isValid()) << qPrintable(run.errorString());
            EXPECT_EQ(QFileInfo(run.path()).absolutePath(), own);
            EXPECT_EQ(modeOf(run.path()), 0700);
        }
        EXPECT_TRUE(bait.intact());
    }
}

// Another account made this account's folder first (its own, 0700): the system refuses
// this account its very name. That is the folder taken by another account, named as such,
// never a temporary folder that cannot be written; nothing is removed, no run folder made.
TEST_F(OwnedTempFolderTest, AFolderAnotherAccountMadeFirstIsNamedAsAnothers)
{
    QProcessEnvironment shared;
    QTemporaryDir common(QStringLiteral("/tmp/trev-temp-comum-XXXXXX"));
    if (AnotherAccount::elsewhere()) {
        // The system's shared temporary folder, where root made the name first.
        ASSERT_TRUE(common.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(common.path()).constData(), 01777), 0);
        const QString taken =
            QDir(common.path())
                .filePath(QStringLiteral("trevolandime-%1").arg(AnotherAccount::uid()));
        ASSERT_EQ(::mkdir(QFile::encodeName(taken).constData(), 0700), 0);
        shared.insert(QStringLiteral("TREV_TEST_SHARED_TEMP"), common.path());
    }
    TREV_AS_AN_ACCOUNT_MODES_REFUSE(shared);
    const QString where = qEnvironmentVariable("TREV_TEST_SHARED_TEMP", temp);
    qputenv("TMPDIR", where.toLocal8Bit());
    const QString own = privateTempIn(where);
    if (!QFileInfo::exists(own)) // run by an account of its own: a name it may not enter
        ASSERT_EQ(::mkdir(QFile::encodeName(own).constData(), 0), 0);
    const int fd = ::open(QFile::encodeName(own).constData(), O_RDONLY | O_DIRECTORY);
    const int refusal = errno;
    if (fd >= 0)
        ::close(fd);
    ASSERT_EQ(fd, -1) << "the account is not refused";
    ASSERT_EQ(refusal, EACCES);

    QString error;
    EXPECT_TRUE(rt::PrivateTempFolder::path(error).isEmpty());
    EXPECT_TRUE(error.startsWith(QStringLiteral("A pasta temporária ") +
                                 QDir::toNativeSeparators(own) +
                                 QStringLiteral(" não é só deste usuário:")))
        << qPrintable(error);
    const rt::OwnedTempFolder run(QStringLiteral("estoque-trabalho-"));
    EXPECT_FALSE(run.isValid());
    EXPECT_EQ(run.errorString(), error);
    EXPECT_TRUE(QFileInfo(own).isDir());
    ::chmod(QFile::encodeName(own).constData(), 0700);
}

// Links named like each kind of work folder, in the temporary folder and in the account's
// own, pointing at a folder of the user's with files and a dead process's lock file:
// no sweep follows or removes them, nor touches what they point at.
TEST_F(OwnedTempFolderTest, NoSweepFollowsALinkNamedLikeAWorkFolder)
{
    WorkFolderBait bait(pathOf(QStringLiteral("usuario")));
    QString error;
    const QString own = rt::PrivateTempFolder::path(error);
    ASSERT_FALSE(own.isEmpty()) << qPrintable(error);
    const QStringList links = bait.linkIn(temp) + bait.linkIn(own);
    ASSERT_EQ(links.size(), 2 * WorkFolderBait::prefixes().size());
    for (const QString &prefix : WorkFolderBait::prefixes()) {
        rt::removeDeadOwnersFolders(prefix);
        rt::removeDeadOwnersFolders(prefix, temp);
        rt::OwnedTempFolder made(prefix); // made and removed beside the links
        EXPECT_TRUE(made.isValid()) << qPrintable(made.errorString());
    }
    EXPECT_TRUE(bait.intact());
    for (const QString &link : links)
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << qPrintable(link);
}

// A dead run's folder goes with what it holds, a link to the user's folder included, but
// not what that link points at; a live owner's folder stays, whatever its lock file says.
TEST_F(OwnedTempFolderTest, ASweepRemovesOnlyFoldersWhoseOwnerIsGoneAndNeverFollowsWhatTheyHold)
{
    WorkFolderBait bait(pathOf(QStringLiteral("usuario")));
    QString error;
    const QString own = rt::PrivateTempFolder::path(error);
    ASSERT_FALSE(own.isEmpty()) << qPrintable(error);
    // A killed run's: its lock file with nobody holding it, a link among its files.
    const QString dead = QDir(own).filePath(QStringLiteral("trev-reconst-morta1"));
    ASSERT_TRUE(QDir().mkpath(QDir(dead).filePath(QStringLiteral("interna"))));
    for (const char *name : {"dono.lock", "WORK_3", "interna/pagina.trp"}) {
        QFile file(QDir(dead).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
    }
    ASSERT_TRUE(QFile::link(bait.target(), QDir(dead).filePath(QStringLiteral("atalho"))));
    // Being made: no lock file yet.
    const QString unmarked = QDir(own).filePath(QStringLiteral("trev-reconst-nova01"));
    ASSERT_TRUE(QDir().mkpath(unmarked));
    rt::OwnedTempFolder live(QStringLiteral("trev-reconst-"));
    ASSERT_TRUE(live.isValid()) << qPrintable(live.errorString());
    {
        // Whatever a process writes into the live one's lock file: its lock decides.
        QFile forged(QDir(live.path()).filePath(rt::OwnedTempFolder::lockFileName()));
        ASSERT_TRUE(forged.open(QIODevice::WriteOnly) && forged.write("1\n") == 2);
    }

    rt::removeDeadOwnersFolders(QStringLiteral("estoque-trabalho-")); // another kind's
    EXPECT_TRUE(QDir(dead).exists());
    rt::removeDeadOwnersFolders(QStringLiteral("trev-reconst-"));
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_TRUE(QDir(unmarked).exists());
    EXPECT_TRUE(QDir(live.path()).exists());
    EXPECT_TRUE(bait.intact());
}

// Its owner removes its folder with what it holds, and a link among them as a link.
TEST_F(OwnedTempFolderTest, TheOwnerRemovesItsFolderAndNothingALinkInItPointsAt)
{
    WorkFolderBait bait(pathOf(QStringLiteral("usuario")));
    QString path;
    {
        rt::OwnedTempFolder run(QStringLiteral("paginas-"));
        ASSERT_TRUE(run.isValid()) << qPrintable(run.errorString());
        path = run.path();
        EXPECT_TRUE(QFile::exists(QDir(path).filePath(rt::OwnedTempFolder::lockFileName())));
        ASSERT_TRUE(QDir(path).mkdir(QStringLiteral("sub")));
        QFile page(QDir(path).filePath(QStringLiteral("sub/pag00001.trp")));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly) && page.write("p") == 1);
        ASSERT_TRUE(QFile::link(bait.target(), QDir(path).filePath(QStringLiteral("alvo"))));
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(bait.intact());
}
