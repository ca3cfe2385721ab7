#include "FilesFixture.h"

#include "platform/files/ReadSnapshot.h"

namespace {

class ReadSnapshotTest : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        ASSERT_TRUE(LOG.create());
        ASSERT_TRUE(LOG.open());
        ASSERT_TRUE(addItem(1, u"UM"_s));
    }

    static qint64 itemsSeenBy(rt::Context &context)
    {
        return in(context, [] {
            ITEM.open();
            const qint64 n = ITEM.records();
            ITEM.close();
            return n;
        });
    }
};

// Under a snapshot every kind of write still commits at once and is seen by others: a
// write of its own, a transaction, and another context's write to the same database
// (whose commit would otherwise wait for the snapshot's shared lock).
TEST_F(ReadSnapshotTest, WritesUnderASnapshotCommitAtOnce)
{
    rt::Context other;
    {
        const files::ReadSnapshot snapshot;
        ITEM.rec().CODIGO = 1;
        ASSERT_TRUE(ITEM.get(ITEM.rec().CHAVE_01));
        ASSERT_TRUE(addItem(2, u"DOIS"_s));
        EXPECT_EQ(itemsSeenBy(other), 2);
    }
    {
        const files::ReadSnapshot snapshot;
        ASSERT_TRUE(ITEM.get(ITEM.rec().CHAVE_01));
        files::Transaction tx({&ITEM, &LOG}, 1);
        ASSERT_TRUE(tx.active()) << files::error().toStdString();
        ASSERT_TRUE(addItem(3, u"TRES"_s));
        ASSERT_TRUE(tx.commit()) << files::error().toStdString();
        EXPECT_EQ(itemsSeenBy(other), 3);
    }
    {
        const files::ReadSnapshot snapshot;
        ITEM.rec().CODIGO = 1;
        ASSERT_TRUE(ITEM.get(ITEM.rec().CHAVE_01));
        const bool added = in(other, [] {
            ITEM.open();
            const bool ok = addItem(4, u"QUATRO"_s);
            ITEM.close();
            return ok;
        });
        ASSERT_TRUE(added) << files::error().toStdString();
        ITEM.rec().CODIGO = 4;
        EXPECT_TRUE(ITEM.get(ITEM.rec().CHAVE_01)) << "the other context's record is read";
    }
    EXPECT_EQ(ITEM.records(), 4);
}

// A snapshot inside an open transaction leaves it alone: the rollback undoes its writes.
TEST_F(ReadSnapshotTest, ATransactionOpenBeforeItStaysWhole)
{
    files::Transaction tx({&ITEM}, 1);
    ASSERT_TRUE(tx.active());
    ASSERT_TRUE(addItem(2, u"DOIS"_s));
    {
        const files::ReadSnapshot snapshot;
        ASSERT_TRUE(addItem(3, u"TRES"_s));
    }
    tx.rollback();
    EXPECT_EQ(ITEM.records(), 1);
}

} // namespace
