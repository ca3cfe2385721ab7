#include "FilesFixture.h"

#include "platform/files/FileName.h"
#include "platform/files/NoCaseCollation.h"

#include <functional>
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

    // Record 1 read in a transaction, then renamed OUTRA by another program.
    static void readThenRenamedElsewhere()
    {
        {
            files::Transaction tx({&ITEM}, 1);
            ITEM.rec().CODIGO = 1;
            ASSERT_TRUE(ITEM.get(ITEM.rec().CHAVE_01));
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
    readThenRenamedElsewhere();

    files::Transaction tx({&ITEM}, 1);
    r.GRUPO = u"G2"_s; // the name is still the one read before
    ASSERT_TRUE(ITEM.put());
    ASSERT_TRUE(tx.commit());
    EXPECT_EQ(StoredNames::seen, (std::vector<QString>{u"OUTRA"_s}));
    EXPECT_EQ(storedName(1), u"PRIMEIRO"); // the whole record as put, as ever
}

// Reads that may answer from a row read before in the same write transaction: whatever
// came between must show all the same. The buffer's name is scribbled over before the
// read, so that only a read can bring the stored one back.
struct KeptCase
{
    const char *what;
    std::function<bool()> between; // after the first read
    std::function<bool()> read;
    QString expected; // empty: not found
};

void expectEach(const std::vector<KeptCase> &cases, const std::function<bool()> &first)
{
    for (const KeptCase &c : cases) {
        SCOPED_TRACE(c.what);
        files::Transaction tx({&ITEM}, 1);
        ASSERT_TRUE(tx.active());
        ASSERT_TRUE(first());
        ASSERT_TRUE(c.between()) << files::error().toStdString();
        ITEM.rec().NOME = u"RABISCO"_s;
        const bool found = c.read();
        EXPECT_EQ(found, !c.expected.isEmpty());
        if (found)
            EXPECT_EQ(ITEM.rec().NOME.clipped(), c.expected);
        tx.rollback();
    }
}

bool renamed(const QString &name)
{
    ITEM.rec().NOME = name;
    return ITEM.put();
}

// Put and undone by the savepoint around it.
bool renamedAndUndone()
{
    if (!files::savepoint())
        return false;
    const bool put = renamed(u"DESFEITO"_s);
    files::rollbackToSavepoint();
    return put;
}

TEST_F(KeptReadTest, RepeatedGetSeesWhatCameBetween)
{
    auto &r = ITEM.rec();
    const auto getCode = [&](int codigo) {
        r.CODIGO = codigo;
        return ITEM.get(r.CHAVE_01);
    };
    expectEach(
        {
            {"nothing", [] { return true; }, [&] { return getCode(1); }, u"PRIMEIRO"_s},
            {"its own put", [] { return renamed(u"NOVO"_s); }, [&] { return getCode(1); },
             u"NOVO"_s},
            {"its deletion", [] { return ITEM.deleteRecord(); }, [&] { return getCode(1); }, {}},
            {"a put undone by its savepoint", renamedAndUndone, [&] { return getCode(1); },
             u"PRIMEIRO"_s},
            {"another record added, then read", [] { return addItem(3, u"TERCEIRO"_s); },
             [&] { return getCode(3); }, u"TERCEIRO"_s},
            {"nothing, another code", [] { return true; }, [&] { return getCode(2); },
             u"SEGUNDO"_s},
            {"nothing, another key", [] { return true; },
             [&] {
                 r.CODIGO = 1;
                 r.NOME = u"segundo"_s;
                 return ITEM.get(r.CHAVE_02);
             },
             u"SEGUNDO"_s},
        },
        [&] { return getCode(1); });
}

// The records read in key order, then one taken again by its place in the file.
TEST_F(KeptReadTest, RecordReadInOrderThenByPositionSeesWhatCameBetween)
{
    ASSERT_TRUE(addItem(3, u"TERCEIRO"_s));
    std::vector<qint64> at; // by code
    const auto readInOrder = [&] {
        at.assign(4, 0);
        ITEM.rec().CODIGO = 0;
        ITEM.set(ITEM.rec().CHAVE_01);
        while (ITEM.next())
            at[size_t(ITEM.rec().CODIGO)] = ITEM.pointer();
        return at[3] != 0;
    };
    const auto byPosition = [&](int codigo) {
        return [&at, codigo] { return ITEM.getPosition(at[size_t(codigo)]); };
    };
    const auto rewrite = [&](int codigo, const QString &name) {
        return
            [&at, codigo, name] { return ITEM.getPosition(at[size_t(codigo)]) && renamed(name); };
    };
    expectEach(
        {
            {"nothing", [] { return true; }, byPosition(2), u"SEGUNDO"_s},
            {"its own put", rewrite(2, u"NOVO"_s), byPosition(2), u"NOVO"_s},
            {"another's put, this one", rewrite(1, u"NOVO"_s), byPosition(2), u"SEGUNDO"_s},
            {"another's put, that one", rewrite(1, u"NOVO"_s), byPosition(1), u"NOVO"_s},
            {"its deletion",
             [&] { return ITEM.getPosition(at[2]) && ITEM.deleteRecord(); },
             byPosition(2),
             {}},
            {"a put undone by its savepoint",
             [&] { return ITEM.getPosition(at[2]) && renamedAndUndone(); }, byPosition(2),
             u"SEGUNDO"_s},
            {"a record added", [] { return addItem(4, u"QUARTO"_s); }, byPosition(2), u"SEGUNDO"_s},
        },
        readInOrder);
    // In the next transaction another station's write shows.
    {
        files::Transaction tx({&ITEM}, 1);
        ASSERT_TRUE(readInOrder());
        ASSERT_TRUE(tx.commit());
    }
    readThenRenamedElsewhere();
    files::Transaction tx({&ITEM}, 1);
    ASSERT_TRUE(ITEM.getPosition(at[1]));
    EXPECT_EQ(ITEM.rec().NOME.clipped(), u"OUTRA");
}

TEST_F(KeptReadTest, RepeatedGetInTheNextTransactionSeesAnotherStationsWrite)
{
    auto &r = ITEM.rec();
    readThenRenamedElsewhere();

    files::Transaction tx({&ITEM}, 1);
    r.CODIGO = 1;
    ASSERT_TRUE(ITEM.get(r.CHAVE_01));
    EXPECT_EQ(r.NOME.clipped(), u"OUTRA");
    ASSERT_TRUE(tx.commit());
}

} // namespace
