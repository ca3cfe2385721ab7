#include "FilesFixture.h"

#include <QTemporaryDir>
#include <algorithm>
#include <vector>

namespace {

using CreateTest = FilesTest;

bool g_createLogInHook = false;

// Creates LOG from inside ITEM's write, then refuses the write.
struct CreatingHooks : files::FileHooks
{
    bool afterInsert(files::DataFile &, const files::RecordBase &) override
    {
        if (!g_createLogInHook)
            return true;
        if (!LOG.create())
            return false;
        files::setError(files::DriverError, QStringLiteral("recusado"));
        return false;
    }
};

TEST_F(CreateTest, CreateIfMissingKeepsAnExistingFileAndItsData)
{
    ASSERT_TRUE(addItem(1, u"A"_s));
    ITEM.close();
    ASSERT_TRUE(ITEM.createIfMissing()) << files::error().toStdString();
    ASSERT_TRUE(ITEM.open());
    EXPECT_EQ(ITEM.records(), 1);
    // Open in this process: it exists, so there is nothing to do either.
    EXPECT_TRUE(ITEM.createIfMissing());
    EXPECT_EQ(ITEM.records(), 1);
}

TEST_F(CreateTest, CreateIfMissingMakesAMissingFileAndCreateStillReplaces)
{
    EXPECT_FALSE(LOG.open());
    ASSERT_TRUE(LOG.createIfMissing()) << files::error().toStdString();
    ASSERT_TRUE(LOG.open());
    LOG.rec().CODIGO = 5;
    ASSERT_TRUE(LOG.add());
    LOG.close();

    ASSERT_TRUE(LOG.create());
    ASSERT_TRUE(LOG.open());
    EXPECT_EQ(LOG.records(), 0);
}

TEST_F(CreateTest, CreateInsideAUserTransactionIsRolledBackWithIt)
{
    files::Transaction tx({&ITEM}, 2);
    ASSERT_TRUE(tx.active());
    ASSERT_TRUE(addItem(1, u"A"_s));
    ASSERT_TRUE(LOG.create()) << files::error().toStdString();
    EXPECT_TRUE(files::inTransaction());
    ASSERT_TRUE(addItem(2, u"B"_s)); // still inside the transaction
    tx.rollback();
    EXPECT_EQ(ITEM.records(), 0);
    EXPECT_FALSE(LOG.open());
    EXPECT_EQ(files::errorCode(), files::FileNotFound);
}

TEST_F(CreateTest, CreateFromAHookLeavesTheWriteWhole)
{
    ITEM.setHooks<CreatingHooks>();
    g_createLogInHook = true;
    EXPECT_FALSE(addItem(1, u"A"_s));
    g_createLogInHook = false;
    EXPECT_EQ(files::errorCode(), files::DriverError);
    EXPECT_EQ(ITEM.records(), 0); // the refused insert was not committed early
    EXPECT_FALSE(LOG.open());
    // And the connection is usable for the next write.
    EXPECT_TRUE(addItem(2, u"B"_s)) << files::error().toStdString();
    EXPECT_EQ(ITEM.records(), 1);
}

} // namespace

namespace {

// A name that climbs out of its folder creates nothing there.
TEST_F(CreateTest, NameThatClimbsOutOfItsFolderIsRefused)
{
    QDir(folder()).mkpath(u"dados"_s);
    QDir(folder()).mkpath(u"fora"_s);
    const QString names[] = {pathOf(u"dados/../fora/EVIL"_s), pathOf(u"dados\\..\\fora\\EVIL"_s),
                             u"../fora/EVIL"_s, u"..\\..\\EVIL"_s};
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        LOG.setName(name);
        EXPECT_FALSE(LOG.create());
        EXPECT_EQ(files::errorCode(), files::AccessDenied);
        EXPECT_TRUE(files::error().contains(u"sai da sua pasta"));
        EXPECT_FALSE(LOG.createIfMissing());
    }
    EXPECT_TRUE(QDir(pathOf(u"fora"_s)).isEmpty());
    LOG.setName(pathOf(u"dados/LOG"_s)); // inside: as before
    EXPECT_TRUE(LOG.create()) << files::error().toStdString();
}

} // namespace

namespace {

// Only the data folder and the program's own folders take new files: a name anywhere
// else is refused with the reason, and nothing is left there.
TEST_F(CreateTest, NameOutsideTheRegisteredFoldersIsRefused)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    // A folder whose name begins with the test folder's is not inside it.
    const QString sibling = folder() + u"-fora"_s;
    ASSERT_TRUE(QDir().mkpath(sibling));
    const QString saved = QDir::currentPath();
    const struct
    {
        QString name;
        QString current;
    } cases[] = {
        {elsewhere.path() + u"/LOG"_s, saved},
        {sibling + u"/LOG"_s, saved},
        {u"LOG"_s, elsewhere.path()}, // relative: taken in the current folder
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QDir::setCurrent(c.current);
        LOG.setName(c.name);
        EXPECT_FALSE(LOG.create());
        EXPECT_EQ(files::errorCode(), files::AccessDenied);
        EXPECT_TRUE(files::error().contains(u"não pode ser criado fora da pasta de dados"))
            << files::error().toStdString();
        EXPECT_FALSE(LOG.createIfMissing());
        QDir::setCurrent(saved);
    }
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    EXPECT_TRUE(QDir(sibling).isEmpty());
    QDir(sibling).removeRecursively();

    // Registered, the same folder takes it; given back, it refuses again.
    LOG.setName(elsewhere.path() + u"/sub/LOG"_s);
    ASSERT_TRUE(QDir().mkpath(elsewhere.path() + u"/sub"_s));
    {
        files::CreateRoot root(elsewhere.path());
        EXPECT_TRUE(LOG.create()) << files::error().toStdString();
        LOG.close();
    }
    EXPECT_FALSE(LOG.create());
    EXPECT_EQ(files::errorCode(), files::AccessDenied);
}

// A scratch root (a run's own folder) is a root too, and scratch only while it lives;
// the same folder also registered as a shared root stays shared once the scratch goes.
TEST_F(CreateTest, AScratchRootIsScratchOnlyWhileItLives)
{
    QTemporaryDir run;
    ASSERT_TRUE(run.isValid());
    const QString inside = run.path() + u"/sub"_s;
    EXPECT_FALSE(files::CreateRoots::isScratch(inside));
    {
        files::CreateRoot shared(run.path());
        {
            files::CreateRoot scratch(run.path(), files::CreateRoots::Use::Scratch);
            EXPECT_TRUE(files::CreateRoots::isScratch(inside));
            EXPECT_TRUE(files::CreateRoots::admits(inside));
            EXPECT_FALSE(files::CreateRoots::isScratch(folder()));
        }
        EXPECT_FALSE(files::CreateRoots::isScratch(inside));
        EXPECT_TRUE(files::CreateRoots::admits(inside));
    }
    EXPECT_FALSE(files::CreateRoots::admits(inside));
}

// A run's own work file takes the position after the highest, so its inserts still come
// in increasing order; a shared file never gives a deleted record's position to another.
TEST_F(CreateTest, OnlyARunsOwnWorkFileMayGiveAPositionAgain)
{
    QTemporaryDir run;
    ASSERT_TRUE(run.isValid());
    const files::CreateRoot scratch(run.path(), files::CreateRoots::Use::Scratch);
    const struct
    {
        QString folder;
        bool reusesTheLast;
    } cases[] = {{folder(), false}, {run.path(), true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        LOG.setName(c.folder + u"/LOG"_s);
        ASSERT_TRUE(LOG.create()) << files::error().toStdString();
        ASSERT_TRUE(LOG.open());
        std::vector<qint64> positions;
        for (int code = 1; code <= 3; ++code) {
            LOG.rec().clear();
            LOG.rec().CODIGO = code;
            ASSERT_TRUE(LOG.add()) << files::error().toStdString();
            positions.push_back(LOG.pointer());
        }
        EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
        EXPECT_EQ(std::adjacent_find(positions.begin(), positions.end()), positions.end());
        ASSERT_TRUE(LOG.getPosition(positions.back()));
        ASSERT_TRUE(LOG.deleteRecord());
        LOG.rec().clear();
        LOG.rec().CODIGO = 4;
        ASSERT_TRUE(LOG.add());
        if (c.reusesTheLast)
            EXPECT_EQ(LOG.pointer(), positions.back());
        else
            EXPECT_GT(LOG.pointer(), positions.back());
        LOG.close();
    }
}

} // namespace
