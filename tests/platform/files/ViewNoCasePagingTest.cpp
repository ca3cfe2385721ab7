/*
 * Checks that a view reads records in the order of a key that ignores case and accents, page by
 * page and in both directions. The fixture fills a file with 4500 generated names in three
 * branches, and expected() sorts the whole table through SQLite to give the reference order of
 * positions. The tests page through a view, or through the file itself, and compare the positions
 * they meet with that reference. The last test compares work instead of results, counting SQLite's
 * steps for one page on the context's connection.
 */
#include "FilesFixture.h"

#include "platform/files/Connection.h"
#include "platform/files/ContextFiles.h"
#include "platform/files/FileName.h"
#include "platform/files/view/DataFileViewTable.h"
#include "platform/files/view/View.h"

#include <sqlite3.h>

namespace {

struct NomeRecord : files::Record<NomeRecord>
{
    files::ULongField FILIAL{this, "FILIAL"};
    files::StringField NOME{this, "NOME", 20};
    files::Key CHAVE_NOME{this, "CHAVE_NOME", {FILIAL, NOME}, files::Dup | files::NoCase};
};

inline files::File<NomeRecord> NOMES{"NOMES", "NOM"};

constexpr int perBranch = 1500;

// Three stock rooms of names that differ in case and accents only, many of them the
// same, read through a view in the NOCASE key's order.
class ViewNoCasePagingTest : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        NOMES.setName(pathOf("NOMES"));
        ASSERT_TRUE(NOMES.create());
        ASSERT_TRUE(NOMES.open());
        const char *names[] = {"ação", "AÇÃO",  "Acao",  "abacate", "ÁGUA",  "água",
                               "agua", "Bento", "bento", "BENTÔ",   "zebra", "Zé"};
        files::Transaction tx({&NOMES}, 1);
        auto &r = NOMES.rec();
        // A fixed seed and unsigned arithmetic, which wraps by definition, give the same records
        // on each run, so a failure can be repeated.
        uint32_t seed = 7;
        for (int filial = 1; filial <= 3; ++filial)
            for (int i = 0; i < perBranch; ++i) {
                seed = seed * 1103515245u + 12345u;
                r.clear();
                // A third of the names, 500 in each branch, get no number and are drawn from just
                // 12 spellings. Long runs of equal keys result, and a page boundary can fall
                // inside one.
                r.FILIAL = filial;
                r.NOME = QString::fromUtf8(names[(seed >> 8) % std::size(names)]) +
                         (i % 3 == 0 ? QString() : QString::number((seed >> 4) % 40));
                ASSERT_TRUE(NOMES.add());
            }
        ASSERT_TRUE(tx.commit());
        table = std::make_unique<files::DataFileViewTable>(NOMES);
    }

    sqlite3 *db()
    {
        return files::ContextFiles::current()
            .connection(files::FileName::resolve(NOMES.name()).database, false)
            ->db();
    }

    // The key order of every record at or after (filial, nome), by a query that
    // sorts the whole table.
    std::vector<qint64> expected(int filial, const QString &nome)
    {
        sqlite3_stmt *s = nullptr;
        // Equal names are ordered by _position, without which the reference order of duplicates
        // would be undefined. With filial 0 the first condition holds for every record, since
        // branches start at 1, so expected(0, QString()) is the whole file.
        sqlite3_prepare_v2(db(),
                           "SELECT _position FROM NOMES WHERE FILIAL > ?1 OR (FILIAL = ?1 AND "
                           "NOME COLLATE TREV_NOCASE >= ?2) "
                           "ORDER BY FILIAL, NOME COLLATE TREV_NOCASE, _position",
                           -1, &s, nullptr);
        sqlite3_bind_int(s, 1, filial);
        const auto utf8 = nome.toUtf8();
        sqlite3_bind_text(s, 2, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        std::vector<qint64> out;
        while (sqlite3_step(s) == SQLITE_ROW)
            out.push_back(sqlite3_column_int64(s, 0));
        sqlite3_finalize(s);
        return out;
    }

    std::unique_ptr<files::View> openAt(int filial, const QString &nome)
    {
        auto view = std::make_unique<files::View>(*table);
        view->setOrder(0);
        // One value for each component of the key, in the key's order: branch, then name.
        view->setStart({files::expr::Value::number(filial), files::expr::Value::string(nome)});
        // EXPECT, because ASSERT returns without a value and cannot be used in a function that
        // returns one.
        EXPECT_TRUE(view->open()) << view->errorText().toStdString();
        return view;
    }

    // Virtual machine steps of SQLite while one page is read: the work, not the time.
    long stepsOfPage(files::View &view)
    {
        long steps = 0;
        // With an interval of 1 SQLite calls the handler for about each instruction. The lambda
        // captures nothing, as a C callback requires, so the counter travels through the last
        // argument. Returning 0 lets the query go on.
        sqlite3_progress_handler(
            db(), 1,
            [](void *count) {
                ++*static_cast<long *>(count);
                return 0;
            },
            &steps);
        view.readPage(30, true, nullptr);
        // The handler holds the address of a local variable and must be gone before this method
        // returns.
        sqlite3_progress_handler(db(), 0, nullptr, nullptr);
        return steps;
    }

    std::unique_ptr<files::DataFileViewTable> table;
};

TEST_F(ViewNoCasePagingTest, FromATypedNameMidBranchForwardAndBackLikeTheSortedTable)
{
    for (const char *typed : {"AGUA", "água", "bent", "Bento1", "zz"}) {
        SCOPED_TRACE(typed);
        const auto all = expected(2, QString::fromUtf8(typed));
        auto view = openAt(2, QString::fromUtf8(typed));
        std::vector<qint64> read;
        // 600 is 20 pages of 30. Branch 3 alone leaves 1500 records after any start in branch 2,
        // so the limit is reached.
        while (read.size() < 600 && view->readPage(30, true, [&](qint64 p) { read.push_back(p); }))
            EXPECT_EQ(NOMES.pointer(), read.back());
        ASSERT_EQ(read, std::vector<qint64>(all.begin(), all.begin() + read.size()));
        ASSERT_EQ(read.size(), std::min<size_t>(600, all.size()));

        // Back from where the reading stopped, over the same records in reverse.
        std::vector<qint64> back;
        // The start value does not bound the way back: previous() goes on past the typed name to
        // the first record of branch 1. That is why the comparison uses the whole file's order,
        // from just before the last record read.
        while (view->previous())
            back.push_back(view->position());
        const auto total = expected(0, QString());
        const auto at = std::find(total.begin(), total.end(), read.back());
        ASSERT_NE(at, total.end());
        ASSERT_EQ(back, std::vector<qint64>(std::make_reverse_iterator(at),
                                            std::make_reverse_iterator(total.begin())));
    }
}

TEST_F(ViewNoCasePagingTest, FromTheLastRecordBackLikeTheSortedTable)
{
    auto view = std::make_unique<files::View>(*table);
    view->setOrder(0);
    ASSERT_TRUE(view->open());
    std::vector<qint64> back;
    // 4500 records make 150 full pages, and the next call returns 0 and ends the loop.
    while (view->readPage(30, false, [&](qint64 p) { back.push_back(p); }) == 30)
        ;
    auto all = expected(0, QString());
    std::reverse(all.begin(), all.end());
    EXPECT_EQ(back, all);
}

// The engine's own keyset paging over the same key, from the buffer's values.
TEST_F(ViewNoCasePagingTest, TheEngineReadsTheSameFromATypedName)
{
    for (const char *typed : {"AGUA", "bent", "zz"}) {
        SCOPED_TRACE(typed);
        const auto all = expected(2, QString::fromUtf8(typed));
        auto &r = NOMES.rec();
        r.FILIAL = 2;
        r.NOME = QString::fromUtf8(typed);
        NOMES.set(r.CHAVE_NOME);
        std::vector<qint64> read;
        while (read.size() < 600 && NOMES.next())
            read.push_back(NOMES.pointer());
        ASSERT_EQ(read, std::vector<qint64>(all.begin(), all.begin() + read.size()));
        ASSERT_EQ(read.size(), std::min<size_t>(600, all.size()));
        std::vector<qint64> back;
        while (back.size() < 300 && NOMES.previous())
            back.push_back(NOMES.pointer());
        // The last record read is the current one, so previous() begins with the one before it.
        // From 600 read, 599 remain to compare, cut to the 300 read back.
        std::vector<qint64> wanted(read.rbegin() + 1, read.rend());
        wanted.resize(std::min(wanted.size(), back.size()));
        EXPECT_EQ(std::vector<qint64>(back.begin(), back.begin() + wanted.size()), wanted);
    }
}

// A page deep in a branch of the key costs about what one at its start costs: the
// keyset condition seeks in the index instead of scanning from the branch's start.
TEST_F(ViewNoCasePagingTest, APageDeepInABranchIsASeek)
{
    auto early = openAt(2, QStringLiteral("A"));
    auto deep = openAt(2, QStringLiteral("ZE"));
    // The first page is read before measuring, so that both counts are for a page that continues
    // from a record already reached.
    early->readPage(30, true, nullptr);
    deep->readPage(30, true, nullptr);
    const long earlySteps = stepsOfPage(*early);
    const long deepSteps = stepsOfPage(*deep);
    EXPECT_LT(deepSteps, 2 * earlySteps + 200) << earlySteps;
}

} // namespace
