/*
 * Checks that deleting a parent record takes its descendants and nothing else, or changes nothing
 * at all when it fails. A table of cases names the parent, the delete routine and the rows
 * expected to go; each case stores the same small world, runs the routine and compares all the
 * rows. The other tests cover missing child files, a department code above 16 bits, series that
 * differ only in case, a refusal deep in the cascade, a record already gone and a write lock held
 * by another connection. Success returns 0 without a message; the failures return 1 with one
 * message.
 */
#include "CascadeFixture.h"

#include "data/files/CLIENTES.h"
#include "data/files/COMPRAS.h"
#include "data/files/CONTREC.h"
#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "data/files/HISTORIC.h"
#include "data/files/MOVVENDA.h"
#include "data/files/PRODUTO.h"
#include "data/files/VENDAS.h"
#include "data/integrity/CascadeMembers.h"

#include <QCoro/QCoroTask>
#include <sqlite3.h>

using namespace data;

namespace {

// The rows that hang on an exit document or a purchase, the document included.
QStringList exitTree(const QString &doc, const QString &consumer)
{
    // Matches what addExit stores: for "1/10/1/A" and consumer "1" the first row is
    // VENDAS:1/10/1/A/1. The consumer is part of the VENDAS row only, so the five child rows do
    // without it.
    return {"VENDAS:" + doc + '/' + consumer, "MOVVENDA:" + doc + "/P1",
            "MOVVENDA:" + doc + "/P2",        "RECEBER:" + doc,
            "CONTREC:" + doc + "/100",        "CONTREC:" + doc + "/200"};
}

QStringList purchaseTree(const QString &doc)
{
    return {"COMPRAS:" + doc, "MOVENTRA:" + doc + "/P1", "MOVENTRA:" + doc + "/P2",
            "PAGAMEN:" + doc, "CONTPAG:" + doc + "/100", "CONTPAG:" + doc + "/200"};
}

// The row selects the parent record in the format of rows() without the file label, while the
// entries of removed carry the label, as in "FILIAIS:1".
struct DeleteCase
{
    const char *name;
    files::DataFile *file;
    QString row;
    QCoro::Task<int> (*routine)();
    QStringList removed;
};

class CascadeDeleteTest : public CascadeFixture
{
protected:
    int run(QCoro::Task<int> (*routine)()) { return QCoro::waitFor(routine()); }
};

std::vector<DeleteCase> deleteCases()
{
    // The lists differ where the links differ. Exit 1/10/3/A has consumer 0, so it goes with the
    // stock room and the department but not with consumer 10/1. Exit 2/20/1/A is in none of them,
    // although its consumer is also numbered 1, because it belongs to department 20.
    return {
        {"Exit", &VENDAS, "1/10/1/A/1", CascadeDelete_VENDAS, exitTree("1/10/1/A", "1")},
        {"Purchase", &COMPRAS, "1/100/1/A", CascadeDelete_COMPRAS, purchaseTree("1/100/1/A")},
        {"Consumer", &HISTORIC, "10/1", CascadeDelete_HISTORIC,
         QStringList{"HISTORIC:10/1", "EPI:10/1/1000", "EPI:10/1/2000"} +
             exitTree("1/10/1/A", "1") + exitTree("1/10/1/B", "1")},
        {"Supplier", &FORNECE, "100", CascadeDelete_FORNECE,
         QStringList{"FORNECE:100"} + purchaseTree("1/100/1/A") + purchaseTree("2/100/1/A")},
        {"StockRoom", &FILIAIS, "1", CascadeDelete_FILIAIS,
         QStringList{"FILIAIS:1", "PRODUTO:1/A", "PRODUTO:1/B"} + purchaseTree("1/100/1/A") +
             purchaseTree("1/200/2/A") + exitTree("1/10/1/A", "1") + exitTree("1/10/2/A", "2") +
             exitTree("1/10/3/A", "0") + exitTree("1/10/1/B", "1")},
        {"Department", &CLIENTES, "10", CascadeDelete_CLIENTES,
         QStringList{"CLIENTES:10", "HISTORIC:10/1", "HISTORIC:10/2", "EPI:10/1/1000",
                     "EPI:10/1/2000", "EPI:10/2/1000"} +
             exitTree("1/10/1/A", "1") + exitTree("1/10/2/A", "2") + exitTree("1/10/3/A", "0") +
             exitTree("1/10/1/B", "1")},
    };
}

class CascadeDeleteTableTest : public CascadeDeleteTest,
                               public ::testing::WithParamInterface<DeleteCase>
{
};

TEST_P(CascadeDeleteTableTest, ParentTakesExactlyItsDescendants)
{
    const DeleteCase &c = GetParam();
    storeWorld();
    QStringList expected = rows();
    for (const auto &row : c.removed) {
        // Guards the table itself: a mistyped row would otherwise not be removed from the expected
        // list, and the cause would be hard to see.
        ASSERT_TRUE(expected.contains(row)) << qPrintable(row);
        // The list is sorted and stays so when a row is taken out, so it can be compared directly
        // with rows() later.
        expected.removeOne(row);
    }

    readForForm(*c.file, c.row);
    EXPECT_EQ(run(c.routine), 0);
    EXPECT_EQ(rows(), expected);
    EXPECT_TRUE(recorder.messages.isEmpty());
    // Files opened only for the cascade are closed again.
    for (auto *file : relatedFiles()) {
        // The parent is left out because readForForm holds it open until TearDown.
        if (file != c.file) {
            EXPECT_EQ(file->useCount(), 0) << qPrintable(file->label());
        }
    }
    EXPECT_FALSE(MOVVENDA.isOpen());
}

// The case name becomes the last part of the test name, so it must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Parents, CascadeDeleteTableTest, ::testing::ValuesIn(deleteCases()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CascadeDeleteTest, ParentWithoutChildrenAndMissingChildFiles)
{
    // Only the stock room exists: every child file is created empty on the way.
    addStockRoom(5);
    readForForm(FILIAIS, "5");
    EXPECT_EQ(run(CascadeDelete_FILIAIS), 0);
    EXPECT_EQ(rows(), QStringList{});
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(CascadeDeleteTest, DepartmentAbove16BitsTakesNoConsumerOfTheTruncatedCode)
{
    // 70000 does not fit in 16 bits: cut down it becomes 70000 - 65536 = 4464, the department of
    // the consumer stored next.
    addDepartment(70000);
    addConsumer(70000 & 0xFFFF, 1); // department 4464
    addExit(1, 70000, 1, "A", 1);
    readForForm(CLIENTES, "70000");
    EXPECT_EQ(run(CascadeDelete_CLIENTES), 0);
    // Its own exit goes (linked by the full code); the consumer of 4464 stays.
    EXPECT_EQ(rows(), QStringList{"HISTORIC:4464/1"});
}

TEST_F(CascadeDeleteTest, NeighbourInSeriesOfOtherCaseStays)
{
    // Two documents whose keys differ only in the case of the series; a child search that ignores
    // case would take the rows of both.
    addExit(1, 10, 7, "a", 1);
    addExit(1, 10, 7, "A", 1, false); // one receivable a document, whatever the case
    readForForm(VENDAS, "1/10/7/a/1");
    EXPECT_EQ(run(CascadeDelete_VENDAS), 0);
    const auto after = rows();
    EXPECT_EQ(rowsOf(after, "MOVVENDA"), (QStringList{"1/10/7/A/P1", "1/10/7/A/P2"}));
    EXPECT_EQ(rowsOf(after, "VENDAS"), QStringList{"1/10/7/A/1"});
    // The one receivable was stored with series "a", so it goes with that document.
    EXPECT_EQ(rowsOf(after, "RECEBER"), QStringList{});
}

// Refuses deletes of one file, as a record locked elsewhere would.
struct RefusingDelete : files::FileHooks
{
    // setHooks is given only the type, so the test has no object to ask; the static count is
    // shared and must be set to 0 before use.
    static inline int refusals = 0;
    bool beforeDelete(files::DataFile &, const files::RecordBase &) override
    {
        ++refusals;
        files::setError(files::RecordLocked);
        return false;
    }
};

TEST_F(CascadeDeleteTest, FailureDeepInTheCascadeChangesNothing)
{
    // The hook refuses only deletes, so storeWorld can still add the CONTREC records that the
    // cascade will run into.
    CONTREC.setHooks<RefusingDelete>();
    RefusingDelete::refusals = 0;
    storeWorld();
    const QStringList before = rows();

    readForForm(FILIAIS, "1");
    EXPECT_EQ(run(CascadeDelete_FILIAIS), 1);
    // One refusal means the cascade stopped at the first failed delete and did not go on to
    // further CONTREC records.
    EXPECT_EQ(RefusingDelete::refusals, 1);
    EXPECT_EQ(rows(), before);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Erro de Operação de Exclusão"));
    EXPECT_TRUE(recorder.messages[0].text.contains(QStringLiteral("arquivo CONTREC.")))
        << qPrintable(recorder.messages[0].text);
    EXPECT_TRUE(recorder.messages[0].text.contains(QStringLiteral("(43)")))
        << qPrintable(recorder.messages[0].text);
    // The buffer holds the stock room as read again.
    EXPECT_EQ(FILIAIS.rec().CODIGOFILIAL, 1);
    // A failed cascade must also give back the files it opened for itself.
    EXPECT_EQ(CONTREC.useCount(), 0);
}

TEST_F(CascadeDeleteTest, RecordRemovedByAnotherStationTouchesNoChild)
{
    storeWorld();
    readForForm(VENDAS, "1/10/1/A/1");
    {
        rt::Context other;
        rt::ContextScope there(other);
        VENDAS.open();
        VENDAS.setRecordOrder();
        ASSERT_TRUE(VENDAS.next());
        // Confirms that the first record is the document the form holds, which relies on
        // storeWorld adding exit 1/10/1/A first.
        ASSERT_EQ(VENDAS.rec().NUMERONOTAF, 1u);
        ASSERT_TRUE(VENDAS.deleteRecord());
        VENDAS.close();
    }
    // Read after the other station's delete, so the missing VENDAS row counts as the starting
    // state and only the children left behind are watched.
    const QStringList before = rows();
    EXPECT_EQ(run(CascadeDelete_VENDAS), 1);
    EXPECT_EQ(rows(), before);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Erro de Acesso ao Registro"));
    EXPECT_TRUE(recorder.messages[0].text.contains(QStringLiteral("arquivo VENDAS.")));
}

TEST_F(CascadeDeleteTest, WriteLockHeldElsewhereGivesTheTransactionWarning)
{
    storeWorld();
    readForForm(VENDAS, "1/10/1/A/1");
    const QStringList before = rows();

    sqlite3 *db = nullptr;
    // A plain connection to the same database file plays the other station, outside the program's
    // own data layer.
    ASSERT_EQ(sqlite3_open(pathOf("trevolandime.db3").toUtf8().constData(), &db), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without a write having to happen first.
    ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const int result = run(CascadeDelete_VENDAS);
    // The lock is dropped before the checks, which is why the result is kept in a variable.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    EXPECT_EQ(result, 1);
    EXPECT_EQ(rows(), before);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Erro de Composição de Transação"));
    EXPECT_TRUE(recorder.messages[0].text.contains(QStringLiteral("delete transação em VENDAS")))
        << qPrintable(recorder.messages[0].text);
    EXPECT_EQ(MOVVENDA.useCount(), 0);
}

} // namespace
