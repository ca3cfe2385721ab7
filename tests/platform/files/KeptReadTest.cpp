#include "FilesFixture.h"

#include "platform/files/FileName.h"
#include "platform/files/NoCaseCollation.h"

#include <sqlite3.h>
#include <vector>

namespace {

// What each update's hooks were given as the stored record.
class StoredNames : public files::FileHooks
{
public:
    static inline std::vector<QString> seen;
    static inline bool refuseNext = false; // the next update's after-hook fails

    bool beforeUpdate(files::DataFile &, const files::RecordBase &stored,
                      files::RecordBase &) override
    {
        seen.push_back(static_cast<const ItemRecord &>(stored).NOME.clipped());
        return true;
    }
    bool afterUpdate(files::DataFile &, const files::RecordBase &,
                     const files::RecordBase &) override
    {
        const bool refuse = refuseNext;
        refuseNext = false;
        return !refuse;
    }
};

// A put of a record read in the same write transaction takes the row as read for the
// stored one, and reads again whatever may have changed it since.
class KeptReadTest : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        ASSERT_TRUE(addItem(1, u"PRIMEIRO"_s));
        ASSERT_TRUE(addItem(2, u"SEGUNDO"_s));
        ITEM.setHooks<StoredNames>();
        StoredNames::seen.clear();
        StoredNames::refuseNext = false;
        m_hooked = std::make_unique<rt::Context>(); // its instance makes the hooks
        m_hookedScope.emplace(*m_hooked);
        ASSERT_TRUE(ITEM.open());
    }
    void TearDown() override
    {
        m_hookedScope.reset();
        m_hooked.reset();
        FilesTest::TearDown();
    }

    static QString storedName(int codigo)
    {
        ItemRecord saved;
        saved = ITEM.rec();
        ITEM.rec().CODIGO = codigo;
        const QString name = ITEM.get(ITEM.rec().CHAVE_01) ? ITEM.rec().NOME.clipped() : QString();
        ITEM.rec() = saved;
        return name;
    }

    std::unique_ptr<rt::Context> m_hooked;
    std::optional<rt::ContextScope> m_hookedScope;
};

TEST_F(KeptReadTest, PutsInOneTransactionSeeEachOthersWritesAndRollBacks)
{
    auto &r = ITEM.rec();
    files::Transaction tx({&ITEM}, 1);
    ASSERT_TRUE(tx.active());
    r.CODIGO = 1;
    ASSERT_TRUE(ITEM.get(r.CHAVE_01));
    r.NOME = u"A"_s;
    ASSERT_TRUE(ITEM.put());
    r.NOME = u"B"_s;
    ASSERT_TRUE(ITEM.put());
    // Undone by its hooks: the row is B again.
    StoredNames::refuseNext = true;
    r.NOME = u"C"_s;
    EXPECT_FALSE(ITEM.put());
    r.NOME = u"D"_s;
    ASSERT_TRUE(ITEM.put());
    ASSERT_TRUE(tx.commit());
    EXPECT_EQ(StoredNames::seen, (std::vector<QString>{u"PRIMEIRO"_s, u"A"_s, u"B"_s, u"B"_s}));
    EXPECT_EQ(storedName(1), u"D");
}

TEST_F(KeptReadTest, AnotherStationsWriteBetweenTransactionsIsReadAgain)
{
    auto &r = ITEM.rec();
    {
        files::Transaction tx({&ITEM}, 1);
        r.CODIGO = 1;
        ASSERT_TRUE(ITEM.get(r.CHAVE_01));
        ASSERT_TRUE(tx.commit());
    }
    sqlite3 *station = nullptr;
    const auto database = files::FileName::resolve(ITEM.name()).database;
    ASSERT_EQ(sqlite3_open(database.toUtf8().constData(), &station), SQLITE_OK);
    files::registerNoCaseCollation(station); // the name's key needs it
    ASSERT_EQ(sqlite3_exec(station,
                           "UPDATE ITEM SET NOME='OUTRA', _changes=_changes+1 WHERE CODIGO=1",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(station);

    files::Transaction tx({&ITEM}, 1);
    r.GRUPO = u"G2"_s; // the name is still the one read before
    ASSERT_TRUE(ITEM.put());
    ASSERT_TRUE(tx.commit());
    EXPECT_EQ(StoredNames::seen, (std::vector<QString>{u"OUTRA"_s}));
    EXPECT_EQ(storedName(1), u"PRIMEIRO"); // the whole record as put, as ever
}

} // namespace
