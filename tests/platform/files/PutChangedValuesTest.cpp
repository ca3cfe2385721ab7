/*
 * Measures how many pages a put writes when few values changed, and checks that hooks, the audit
 * entry and the change counter work with such a put. SetUp() stores 2000 items; putChanged() reads
 * one, changes it, counts the pages of its put and reads the row back. Two tests compare that
 * count with an UPDATE that sets the row's columns to themselves. The counts and _changes come
 * straight from the SQLite connection of the current context, so a test that switches context
 * opens its files there first.
 */
#include "FilesFixture.h"

#include "platform/files/Connection.h"
#include "platform/files/ContextFiles.h"
#include "platform/files/FileName.h"

#include <functional>
#include <sqlite3.h>

namespace {

// An audit trail of ITEM's updates in LOG: the stored and the new code of each.
class AuditHooks : public files::FileHooks
{
public:
    // Static because the test has no hold on the hook object, which is made from the type given to
    // setHooks(). SetUp() sets it back to 0.
    static inline int before = 0;

    bool beforeUpdate(files::DataFile &, const files::RecordBase &, files::RecordBase &) override
    {
        ++before;
        return true;
    }
    bool afterUpdate(files::DataFile &, const files::RecordBase &stored,
                     const files::RecordBase &record) override
    {
        // The audit file may not be open yet in this context. If it cannot be opened, the hook
        // returns false and adds no entry.
        if (!LOG.isOpen() && !LOG.open())
            return false;
        auto &l = LOG.rec();
        l.OPERACAO = u"AL";
        // The casts hold only while these hooks are set on ITEM and on no file with another record
        // type.
        l.CODIGO = static_cast<const ItemRecord &>(record).CODIGO;
        l.ANTERIOR = static_cast<const ItemRecord &>(stored).CODIGO;
        return LOG.add();
    }
};

class PutChangedValuesTest : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        ASSERT_TRUE(LOG.create());
        files::Transaction tx({&ITEM}, 1);
        // Values as long as the tests' new ones: no page splits to count.
        auto &r = ITEM.rec();
        for (int i = 1; i <= 2000; ++i) {
            r.clear();
            r.CODIGO = i;
            r.NOME = QStringLiteral("ITEM %1").arg(i);
            r.GRUPO = QStringLiteral("G%1").arg(i % 7);
            r.PRECO = rt::Decimal::fromUnits(150, 2);
            r.CA = QStringLiteral("C%1").arg(i);
            r.OBS = "x";
            ASSERT_TRUE(ITEM.add());
        }
        ASSERT_TRUE(tx.commit());
        AuditHooks::before = 0;
    }

    sqlite3 *db()
    {
        // Looked up on each call, because under a ContextScope the connection is that of the other
        // context.
        return files::ContextFiles::current()
            .connection(files::FileName::resolve(ITEM.name()).database, false)
            ->db();
    }

    qint64 changesAt(qint64 position)
    {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db(), "SELECT _changes FROM ITEM WHERE _position=?1", -1, &s, nullptr);
        sqlite3_bind_int64(s, 1, position);
        // -1 stands for no such row.
        const qint64 value = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
        sqlite3_finalize(s);
        return value;
    }

    // Pages written to the database file while `write` runs.
    int pagesWritten(const std::function<void()> &write)
    {
        int current = 0, highest = 0;
        // The last argument resets the counter, so the second call returns what `write` caused.
        // Pages normally go out at commit, so a transaction used in `write` has to be committed
        // inside it.
        sqlite3_db_status(db(), SQLITE_DBSTATUS_CACHE_WRITE, &current, &highest, 1);
        write();
        sqlite3_db_status(db(), SQLITE_DBSTATUS_CACHE_WRITE, &current, &highest, 1);
        return current;
    }

    // What a put wrote when it set every column: the same values, every index touched.
    void putEveryColumn(qint64 position)
    {
        // Raises _changes by one, as a put does, so a test has to check the counter of its own put
        // before calling this.
        ASSERT_EQ(sqlite3_exec(db(),
                               QStringLiteral("UPDATE ITEM SET CODIGO=CODIGO,NOME=NOME,GRUPO=GRUPO,"
                                              "PRECO=PRECO,CA=CA,OBS=OBS,_changes=_changes+1 "
                                              "WHERE _position=%1")
                                   .arg(position)
                                   .toUtf8()
                                   .constData(),
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }

    // Reads ITEM `codigo`, changes it and puts it; the pages the put wrote.
    int putChanged(int codigo, const std::function<void(ItemRecord &)> &change)
    {
        auto &r = ITEM.rec();
        r.CODIGO = codigo;
        EXPECT_TRUE(ITEM.get(r.CHAVE_01));
        change(r);
        // Copied before the put, because reading the row back overwrites the buffer.
        ItemRecord wanted;
        wanted = r;
        const int pages =
            pagesWritten([&] { EXPECT_TRUE(ITEM.put()) << files::error().toStdString(); });
        // Reads the row again, so the comparison is with what was stored and not with values left
        // in the buffer.
        EXPECT_TRUE(ITEM.getPosition(ITEM.pointer()));
        EXPECT_EQ(r.image(), wanted.image());
        EXPECT_EQ(r.OBS.text(), wanted.OBS.text());
        return pages;
    }
};

TEST_F(PutChangedValuesTest, WritesOnlyTheIndexesOfTheChangedValues)
{
    struct Case
    {
        const char *what;
        std::function<void(ItemRecord &)> change;
        int maxPages; // the row's page and the header, plus the pages of one index
    };
    const Case cases[] = {
        {"memo only", [](ItemRecord &r) { r.OBS = "y"; }, 2},
        {"nothing", [](ItemRecord &) {}, 2},
        {"one key field", [](ItemRecord &r) { r.PRECO = rt::Decimal::fromUnits(999, 2); }, 4},
        {"the unique name", [](ItemRecord &r) { r.NOME = u"ZZZ NOVO"; }, 4},
    };
    // Each case takes its own record, 101 to 104, and so does not start from a row that an earlier
    // case changed.
    int codigo = 100;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 changesBefore = [&] {
            auto &r = ITEM.rec();
            // One more than `codigo`, which is raised only in the putChanged() call below; both
            // then mean the same record.
            r.CODIGO = codigo + 1;
            EXPECT_TRUE(ITEM.get(r.CHAVE_01));
            return changesAt(ITEM.pointer());
        }();
        const int pages = putChanged(++codigo, c.change);
        const qint64 position = ITEM.pointer();
        // Holds for the "nothing" case too: a put without changed values still counts. After
        // putEveryColumn() the difference would be 2.
        EXPECT_EQ(changesAt(position), changesBefore + 1);
        const int everyColumn = pagesWritten([&] { putEveryColumn(position); });
        EXPECT_LE(pages, c.maxPages);
        EXPECT_LT(pages, everyColumn);
    }
}

TEST_F(PutChangedValuesTest, HooksAndTheAuditEntrySeeTheSamePut)
{
    ITEM.setHooks<AuditHooks>();
    rt::Context fresh; // its instance makes the hooks on first use
    rt::ContextScope scope(fresh);
    ASSERT_TRUE(ITEM.open());
    ASSERT_TRUE(LOG.open());
    // Taken after the scope begins, since rec() gives the buffer of the current context.
    auto &r = ITEM.rec();
    r.CODIGO = 7;
    ITEM.watch();
    ASSERT_TRUE(ITEM.get(r.CHAVE_01));
    const qint64 position = ITEM.pointer();
    const qint64 changesBefore = changesAt(position);

    // Item 7 already has CA C7, so the value that really changes is the group, from G0 (7 % 7 is
    // 0) to G9.
    const int pages = putChanged(7, [](ItemRecord &r) {
        r.CA = u"C7";
        r.GRUPO = u"G9";
    });
    EXPECT_EQ(changesAt(position), changesBefore + 1);
    EXPECT_EQ(AuditHooks::before, 1);
    // Checked before the block below adds a second row to LOG.
    EXPECT_EQ(LOG.records(), 1);
    const int everyColumnAndAudit = pagesWritten([&] {
        // Commits the update and the audit row inside the measured call, so that the pages of both
        // are counted.
        files::Transaction tx({&ITEM, &LOG}, 1);
        putEveryColumn(position);
        auto &l = LOG.rec();
        l.OPERACAO = u"AL";
        l.CODIGO = 7;
        ASSERT_TRUE(LOG.add());
        ASSERT_TRUE(tx.commit());
    });
    EXPECT_LT(pages, everyColumnAndAudit);

    // Closed while `fresh` is still the current context, the one they were opened in.
    ITEM.close();
    LOG.close();
}

// The change counter still guards the record: another context's put shows as 89.
TEST_F(PutChangedValuesTest, AWatchedPutStillSeesAnotherContextsChange)
{
    auto &r = ITEM.rec();
    r.CODIGO = 5;
    // Comes before get(), so that the record read next is the one put() checks for changes.
    ITEM.watch();
    ASSERT_TRUE(ITEM.get(r.CHAVE_01));
    {
        rt::Context other;
        rt::ContextScope scope(other);
        ASSERT_TRUE(ITEM.open());
        // The other context's buffer; `r` outside keeps the values it read before this put.
        auto &o = ITEM.rec();
        o.CODIGO = 5;
        ASSERT_TRUE(ITEM.get(o.CHAVE_01));
        o.CA = u"OUTRA";
        ASSERT_TRUE(ITEM.put());
        ITEM.close();
    }
    r.OBS = "minha";
    EXPECT_FALSE(ITEM.put());
    EXPECT_EQ(files::errorCode(), files::ChangedByOtherStation);
    ASSERT_TRUE(ITEM.getPosition(ITEM.pointer()));
    // The refused put stored nothing: the row has the other context's CA and still the memo from
    // SetUp().
    EXPECT_EQ(r.CA.clipped(), u"OUTRA");
    EXPECT_EQ(r.OBS.text(), u"x");
}

} // namespace
