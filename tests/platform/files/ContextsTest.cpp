#include "FilesFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <sqlite3.h>

#include "platform/files/FileName.h"

namespace {

using ContextsTest = FilesTest;

TEST_F(ContextsTest, EachContextHasItsOwnBufferPositionAndOpenState)
{
    ASSERT_TRUE(addItem(1, u"A"_s));
    ASSERT_TRUE(addItem(2, u"B"_s));
    rt::Context other;
    EXPECT_FALSE(in(other, [] { return ITEM.isOpen(); }));
    ASSERT_TRUE(in(other, [] { return ITEM.open(); }));
    ITEM.setKeyOrder(ITEM.rec().CHAVE_01);
    ASSERT_TRUE(ITEM.next());
    in(other, [] {
        ITEM.setKeyOrder(ITEM.rec().CHAVE_01);
        ITEM.next();
        ITEM.next();
    });
    EXPECT_EQ(int(ITEM.rec().CODIGO), 1);
    EXPECT_EQ(in(other, [] { return int(ITEM.rec().CODIGO); }), 2);
    ++ITEM.useCount();
    EXPECT_EQ(in(other, [] { return ITEM.useCount(); }), 0);
}

TEST_F(ContextsTest, WatchedRecordChangedByAnotherContextGivesError89)
{
    ASSERT_TRUE(addItem(1, u"A"_s));
    rt::Context other;
    ASSERT_TRUE(in(other, [] { return ITEM.open(); }));

    ITEM.rec().CODIGO = 1;
    ITEM.watch();
    ASSERT_TRUE(ITEM.get(ITEM.rec().CHAVE_01));
    ASSERT_TRUE(in(other, [] {
        ITEM.rec().CODIGO = 1;
        return ITEM.get(ITEM.rec().CHAVE_01) && (ITEM.rec().NOME = u"OUTRA", ITEM.put());
    }));
    ITEM.rec().NOME = u"MINHA";
    EXPECT_FALSE(ITEM.put());
    EXPECT_EQ(files::errorCode(), files::ChangedByOtherStation);
    EXPECT_FALSE(ITEM.deleteRecord());
    EXPECT_EQ(files::errorCode(), files::ChangedByOtherStation);

    // Read again under watch, the change goes through, and again after it.
    ITEM.watch();
    ASSERT_TRUE(ITEM.get(ITEM.rec().CHAVE_01));
    EXPECT_EQ(ITEM.rec().NOME.clipped(), u"OUTRA");
    ITEM.rec().NOME = u"MINHA";
    EXPECT_TRUE(ITEM.put());
    ITEM.rec().NOME = u"MINHA2";
    EXPECT_TRUE(ITEM.put());
}

TEST_F(ContextsTest, IdleBrowseDoesNotBlockAnotherContextsCommit)
{
    for (int i = 1; i <= 50; ++i)
        ASSERT_TRUE(addItem(i, QStringLiteral("N%1").arg(i)));
    ITEM.setKeyOrder(ITEM.rec().CHAVE_01);
    ASSERT_TRUE(ITEM.next()); // this context now browses, its read ahead pending
    ASSERT_TRUE(ITEM.next());

    rt::Context writer;
    const bool committed = in(writer, [] {
        if (!ITEM.open())
            return false;
        files::Transaction tx({&ITEM}, 1);
        if (!tx.active())
            return false;
        ITEM.rec().CODIGO = 10;
        if (!ITEM.get(ITEM.rec().CHAVE_01))
            return false;
        ITEM.rec().NOME = u"MUDADO";
        return ITEM.put() && addItem(100, u"NOVO"_s) && tx.commit();
    });
    EXPECT_TRUE(committed) << files::error().toStdString();

    // The browse goes on and sees the committed change.
    std::vector<QString> names;
    while (ITEM.next())
        names.push_back(ITEM.rec().NOME.clipped());
    ASSERT_EQ(names.size(), 49u);
    EXPECT_EQ(names[7], u"MUDADO");
    EXPECT_EQ(names.back(), u"NOVO");
}

TEST_F(ContextsTest, LockHeldByAnotherContextFailsAtOnce)
{
    rt::Context holder;
    files::Transaction *held = nullptr;
    in(holder, [&] {
        ITEM.open();
        held = new files::Transaction({&ITEM}, 1);
    });
    ASSERT_TRUE(held->active());

    QElapsedTimer timer;
    timer.start();
    {
        // A lock wait far longer than any machine's slowness: not waited at all.
        files::Transaction tx({&ITEM}, 600);
        EXPECT_FALSE(tx.active());
        EXPECT_EQ(files::errorCode(), files::FileLocked);
    }
    EXPECT_FALSE(addItem(1, u"A"_s)); // a write outside a transaction as well
    EXPECT_EQ(files::errorCode(), files::FileLocked);
    EXPECT_LT(timer.elapsed(), 120000);
    // Reading goes on while the other context holds the lock.
    ITEM.setRecordOrder();
    EXPECT_FALSE(ITEM.next());
    EXPECT_EQ(files::errorCode(), files::RecordNotAvailable);

    delete held; // rolls back in the context that began it
    files::Transaction tx({&ITEM}, 1);
    EXPECT_TRUE(tx.active());
}

TEST_F(ContextsTest, LockHeldByAnotherStationFailsAfterTheTimeOut)
{
    sqlite3 *station = nullptr;
    const auto database = files::FileName::resolve(pathOf("ITEM")).database;
    ASSERT_EQ(sqlite3_open(database.toUtf8().constData(), &station), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(station, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    QElapsedTimer timer;
    timer.start();
    files::Transaction tx({&ITEM}, 1);
    const auto waited = timer.elapsed();
    EXPECT_FALSE(tx.active());
    EXPECT_EQ(files::errorCode(), files::FileLocked);
    EXPECT_GE(waited, 900);
    EXPECT_LT(waited, 60000); // gave up, long before a hang

    sqlite3_exec(station, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(station);
}

} // namespace

namespace {

TEST_F(ContextsTest, ContextEndingWhileCurrentClosesItsFiles)
{
    auto *previous = &rt::Context::current();
    {
        rt::Context ending;
        rt::Context::setCurrent(&ending);
        ASSERT_TRUE(ITEM.open());
        ASSERT_TRUE(addItem(1, u"A"_s));
    } // destroyed while current, as the process's first context is at exit
    rt::Context::setCurrent(previous);
    ITEM.close();
    EXPECT_TRUE(ITEM.open(files::ReadWriteExclusive)); // no instance of it is left open
}

} // namespace

namespace {

TEST_F(ContextsTest, SameFolderByAnotherPathIsTheSameDatabase)
{
    ASSERT_TRUE(QFile::link(folder(), pathOf("alias")));
    rt::Context holder;
    files::File<ItemRecord> viaAlias{"ITEMALIAS", "ALI"};
    viaAlias.setName(pathOf("alias/ITEM"));
    auto *held = in(
        holder, [&] { return viaAlias.open() ? new files::Transaction({&viaAlias}, 1) : nullptr; });
    ASSERT_TRUE(held && held->active());
    QElapsedTimer timer;
    timer.start();
    files::Transaction tx({&ITEM}, 600);
    EXPECT_FALSE(tx.active());
    EXPECT_LT(timer.elapsed(), 120000); // recognised as this process's own lock: no wait
    delete held;
}

} // namespace

namespace {

// Rows read ahead are not served once the event loop has turned: a browse then sees
// what another station committed meanwhile.
TEST_F(ContextsTest, ReadAheadEndsWhenTheEventLoopTurns)
{
    for (int i = 1; i <= 10; ++i)
        ASSERT_TRUE(addItem(i, QStringLiteral("N%1").arg(i)));
    ITEM.setKeyOrder(ITEM.rec().CHAVE_01);
    ASSERT_TRUE(ITEM.next());

    sqlite3 *station = nullptr;
    const auto database = files::FileName::resolve(pathOf("ITEM")).database;
    ASSERT_EQ(sqlite3_open(database.toUtf8().constData(), &station), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(station, "UPDATE ITEM SET GRUPO='NOVO' WHERE CODIGO=2", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(station);

    QCoreApplication::processEvents();
    ASSERT_TRUE(ITEM.next());
    EXPECT_EQ(ITEM.rec().GRUPO.clipped(), u"NOVO");
}

} // namespace
