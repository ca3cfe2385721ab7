#include "FilesFixture.h"

#include "platform/files/Connection.h"
#include "platform/files/ContextFiles.h"
#include "platform/files/ReadSnapshot.h"

#include <sqlite3.h>

#include <cstring>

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

    static bool addedBy(rt::Context &context, int code, const QString &name)
    {
        return in(context, [&] {
            ITEM.open();
            const bool ok = addItem(code, name);
            ITEM.close();
            return ok;
        });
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
        ASSERT_TRUE(addedBy(other, 4, u"QUATRO"_s)) << files::error().toStdString();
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

// Statements the context's connections start, counted while it lives.
class StatementCount
{
public:
    StatementCount() : m_connections(files::ContextFiles::current().connections())
    {
        for (auto *connection : m_connections)
            sqlite3_trace_v2(connection->db(), SQLITE_TRACE_STMT, &StatementCount::started, this);
    }
    ~StatementCount()
    {
        for (auto *connection : m_connections)
            sqlite3_trace_v2(connection->db(), 0, nullptr, nullptr);
    }
    int reads() const { return m_reads; }

private:
    static int started(unsigned, void *self, void *statement, void *)
    {
        const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
        if (sql && std::strncmp(sql, "SELECT", 6) == 0)
            ++static_cast<StatementCount *>(self)->m_reads;
        return 0;
    }
    std::vector<files::Connection *> m_connections;
    int m_reads = 0;
};

bool everyConnectionReadsInATransaction()
{
    for (auto *connection : files::ContextFiles::current().connections())
        if (sqlite3_get_autocommit(connection->db()))
            return false;
    return true;
}

// A snapshot taken inside another leaves the outer one's to it: the read going on under
// the outer one is not started again when an inner one begins or ends, and the outer
// snapshot lasts until the outer one ends. Another context's write still commits at once.
TEST_F(ReadSnapshotTest, AnInnerSnapshotLeavesTheOuterOnesReadGoingOn)
{
    for (int code = 2; code <= 40; ++code)
        ASSERT_TRUE(addItem(code, u"ITEM "_s + QString::number(code)));
    rt::Context other;
    {
        const files::ReadSnapshot outer;
        ASSERT_TRUE(everyConnectionReadsInATransaction());
        ITEM.rec().CODIGO = 0;
        ITEM.set(ITEM.rec().CHAVE_01);
        ASSERT_TRUE(ITEM.next());
        ASSERT_EQ(ITEM.rec().CODIGO, 1);
        const StatementCount count;
        for (int code = 2; code <= 20; ++code) {
            const files::ReadSnapshot inner;
            ASSERT_TRUE(ITEM.next());
            EXPECT_EQ(ITEM.rec().CODIGO, code);
        }
        EXPECT_EQ(count.reads(), 0) << "the read-ahead went on";
        EXPECT_TRUE(everyConnectionReadsInATransaction());
        ASSERT_TRUE(addedBy(other, 41, u"OUTRA"_s)) << files::error().toStdString();
        for (int code = 21; code <= 41; ++code) {
            const files::ReadSnapshot inner;
            ASSERT_TRUE(ITEM.next());
            EXPECT_EQ(ITEM.rec().CODIGO, code);
        }
    }
    EXPECT_FALSE(everyConnectionReadsInATransaction());
}

} // namespace
