/*
 * Changes the identifying codes of parent records and checks that their stored children and
 * grandchildren follow. A test stores records, reads a parent with openForm(), which also keeps
 * its link key, changes the buffer and calls store(), which runs CascadeUpdate() to its end and
 * gives its result, 0 when all was stored. The outcome is judged by comparing rows() before and
 * after. CountingHooks, set on chosen files, counts their reads and updates and can refuse
 * updates; its state is static, so the tests that use it begin with reset().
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
#include "data/files/RECEBER.h"
#include "data/files/VENDAS.h"
#include "data/integrity/CascadeMembers.h"
#include "data/integrity/CascadeRoutines.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QRegularExpression>
#include <sqlite3.h>

using namespace data;

namespace {

const QStringList exitFiles{"VENDAS", "MOVVENDA", "RECEBER", "CONTREC"};
const QStringList purchaseFiles{"COMPRAS", "MOVENTRA", "PAGAMEN", "CONTPAG"};

// Rows of `labels` that are `where` or begin with it get `value` in segment `segment`.
struct Move
{
    QStringList labels;
    QString where;
    // Counted from 0 among the parts between slashes: in 1/10/2/A, segment 2 is the number 2.
    int segment;
    QString value;
};

// Applies the moves one after another, so a later move sees the rows as the earlier ones left them
// and its `where` has to name values already changed. The result is sorted again because rows() is
// sorted and the lists are compared by position.
QStringList moved(QStringList rows, const std::vector<Move> &moves)
{
    for (const auto &m : moves) {
        for (auto &row : rows) {
            const auto colon = row.indexOf(u':');
            const QString label = row.left(colon);
            QString tuple = row.mid(colon + 1);
            // The added slash stops a match in the middle of a code: "10/1" takes "10/1" and
            // "10/1/1000" but leaves "10/10" alone.
            if (!m.labels.contains(label) || !(tuple == m.where || tuple.startsWith(m.where + '/')))
                continue;
            auto parts = tuple.split(u'/');
            parts[m.segment] = m.value;
            row = label + u':' + parts.join(u'/');
        }
    }
    rows.sort();
    return rows;
}

// One case of the table test: the parent to read, the change to its buffer and the moves that turn
// the rows stored before into those expected after.
struct UpdateCase
{
    const char *name;
    files::DataFile *file;
    QString row;
    // A plain function pointer, so the lambdas capture nothing; rec() is asked for when the test
    // calls the change, not when the table is built.
    void (*change)();
    std::vector<Move> moves;
};

std::vector<UpdateCase> updateCases()
{
    return {
        {"ExitNumber",
         &VENDAS,
         "1/10/1/A/1",
         [] { VENDAS.rec().NUMERONOTAF = 9u; },
         {{exitFiles, "1/10/1/A", 2, "9"}}},
        {"PurchaseStockRoom",
         &COMPRAS,
         "1/100/1/A",
         [] { COMPRAS.rec().CODIGOFILIAL = 3; },
         {{purchaseFiles, "1/100/1/A", 0, "3"}}},
        {"ConsumerToOtherDepartment",
         &HISTORIC,
         "10/1",
         [] {
             // Both parts of the consumer's key change at once, and the moves below take them in
             // turn: 10/1 becomes 10/5, then 20/5, which is why the second move looks for 10/5.
             // The exits get their consumer while still under department 10: 1/10/1/A/1 becomes
             // 1/10/1/A/5, then 1/20/1/A/5.
             HISTORIC.rec().GRUPOHISTORICO = 20;
             HISTORIC.rec().CODIGOHISTORICO = 5;
         },
         {{{"HISTORIC", "EPI"}, "10/1", 1, "5"},
          {{"HISTORIC", "EPI"}, "10/5", 0, "20"},
          {{"VENDAS"}, "1/10/1/A", 4, "5"},
          {{"VENDAS"}, "1/10/1/B", 4, "5"},
          {exitFiles, "1/10/1/A", 1, "20"},
          {exitFiles, "1/10/1/B", 1, "20"}}},
        // The consumer code is no part of an exit's own link key: its items stay.
        {"ConsumerCodeOnly",
         &HISTORIC,
         "10/2",
         [] { HISTORIC.rec().CODIGOHISTORICO = 7; },
         {{{"HISTORIC", "EPI"}, "10/2", 1, "7"}, {{"VENDAS"}, "1/10/2/A", 4, "7"}}},
        {"SupplierCode",
         &FORNECE,
         "100",
         [] { FORNECE.rec().CODIGOFORNE = 300u; },
         {{{"FORNECE"}, "100", 0, "300"},
          {purchaseFiles, "1/100/1/A", 1, "300"},
          {purchaseFiles, "2/100/1/A", 1, "300"}}},
        {"StockRoomCode",
         &FILIAIS,
         "1",
         [] { FILIAIS.rec().CODIGOFILIAL = 3; },
         {{QStringList{"FILIAIS", "PRODUTO"} + exitFiles + purchaseFiles, "1", 0, "3"}}},
        {"DepartmentCode",
         &CLIENTES,
         "10",
         [] { CLIENTES.rec().CODIGOCLIENTE = 30u; },
         {{{"CLIENTES", "HISTORIC", "EPI"}, "10", 0, "30"}, {exitFiles, "1/10", 1, "30"}}},
    };
}

class CascadeUpdateTest : public CascadeFixture
{
protected:
    int store(files::DataFile &file, int showRefreshNotice = 1)
    {
        // Waits for the coroutine to end, so the tests can treat the update as an ordinary call.
        return QCoro::waitFor(CascadeUpdate(file, showRefreshNotice));
    }
    // Reads a record as a form does and keeps its link key.
    void openForm(files::DataFile &file, const QString &row)
    {
        readForForm(file, row);
        // Has to run before the test edits the buffer: the key it keeps is the old one, under
        // which the children are still stored.
        SaveLinkKeys(file);
    }
};

class CascadeUpdateTableTest : public CascadeUpdateTest,
                               public ::testing::WithParamInterface<UpdateCase>
{
};

TEST_P(CascadeUpdateTableTest, NewCodeReachesEveryChildAndGrandchild)
{
    const UpdateCase &c = GetParam();
    storeWorld();
    const QStringList expected = moved(rows(), c.moves);
    // Moves that match no row would make the expected rows equal to the old ones, and the test
    // would pass with nothing carried over.
    ASSERT_NE(expected, rows());

    openForm(*c.file, c.row);
    c.change();
    EXPECT_EQ(store(*c.file), 0);
    EXPECT_EQ(rows(), expected);
    EXPECT_TRUE(recorder.messages.isEmpty());
    // The exit items must not stay in use after the update, whichever parent was stored.
    EXPECT_EQ(MOVVENDA.useCount(), 0);
}

// The case's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Parents, CascadeUpdateTableTest, ::testing::ValuesIn(updateCases()),
                         [](const auto &info) { return std::string(info.param.name); });

struct CountingHooks : files::FileHooks
{
    static inline int reads = 0;
    // Keyed by the record's position in its file. Two hooked files could share positions, so the
    // test that reads this map hooks PRODUTO alone.
    static inline QHash<qint64, int> updates;
    static inline bool refuseUpdates = false;

    bool afterRead(files::DataFile &, const files::RecordBase &) override
    {
        ++reads;
        return true;
    }
    bool beforeUpdate(files::DataFile &file, const files::RecordBase &,
                      files::RecordBase &) override
    {
        if (refuseUpdates) {
            // The refusal comes with an error code, so the failed update has a cause to report, as
            // with a record locked elsewhere.
            files::setError(files::RecordLocked);
            return false;
        }
        ++updates[file.pointer()];
        return true;
    }
    static void reset()
    {
        reads = 0;
        updates.clear();
        refuseUpdates = false;
    }
};

TEST_F(CascadeUpdateTest, UnchangedLinkKeyStoresWithoutReadingChildren)
{
    CountingHooks::reset();
    // Set before storeWorld() uses the files, because a context makes its hooks at its first use
    // of a file.
    MOVVENDA.setHooks<CountingHooks>();
    RECEBER.setHooks<CountingHooks>();
    storeWorld();
    const QStringList before = rows();
    openForm(VENDAS, "1/10/1/A/1");
    // Forgets the hook calls made by the preparations, so the count of reads below covers store()
    // alone.
    CountingHooks::reset();
    VENDAS.rec().OBS = "alterada";
    EXPECT_EQ(store(VENDAS), 0);
    EXPECT_EQ(CountingHooks::reads, 0);
    EXPECT_EQ(rows(), before);
    // Reading the exit again replaces the buffer, so the text found below comes from the file and
    // is not just what the test put there.
    VENDAS.setRecordOrder();
    ASSERT_TRUE(VENDAS.next());
    EXPECT_EQ(VENDAS.rec().OBS.clipped(), QStringLiteral("alterada"));
}

TEST_F(CascadeUpdateTest, StockRoomWithManyProductsReachesEachOnce)
{
    CountingHooks::reset();
    PRODUTO.setHooks<CountingHooks>();
    constexpr int count = 300;
    addStockRoom(1);
    take(PRODUTO);
    {
        files::Transaction tx({&PRODUTO}, 2);
        for (int i = 0; i < count; ++i)
            addProduct(1, qPrintable(QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0'))));
        addProduct(2, "OUTRO");
        ASSERT_TRUE(tx.commit());
    }
    openForm(FILIAIS, "1");
    FILIAIS.rec().CODIGOFILIAL = 5; // past stock room 2: the products move forward in the key
    EXPECT_EQ(store(FILIAIS), 0);

    // The number of positions shows that all 300 products were reached, and the value 1 at each
    // that none was met again further on in the key, where stock room 5 comes after the 1 being
    // left. Adding the products does not count, since the hook notes updates and not inserts.
    EXPECT_EQ(CountingHooks::updates.size(), count);
    for (auto it = CountingHooks::updates.cbegin(); it != CountingHooks::updates.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << "product at " << it.key();
    const auto products = rowsOf(rows(), "PRODUTO");
    EXPECT_EQ(products.filter(QRegularExpression("^5/")).size(), count);
    EXPECT_TRUE(products.contains("2/OUTRO"));
}

TEST_F(CascadeUpdateTest, DepartmentAbove16BitsIsRefusedWhileItHasConsumers)
{
    storeWorld();
    const QStringList before = rows();
    openForm(CLIENTES, "10");
    // The department has room for this code but its consumers do not: cut to 16 bits, 70000 would
    // become 70000 - 65536 = 4464, the code of some other department.
    CLIENTES.rec().CODIGOCLIENTE = 70000u;
    EXPECT_EQ(store(CLIENTES), 1);
    EXPECT_EQ(rows(), before);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].text,
              QStringLiteral("Código do departamento acima de 65535 não pode ser transferido "
                             "aos consumidores."));
    EXPECT_EQ(CLIENTES.rec().CODIGOCLIENTE, 70000u); // the caller's value stays

    // Without consumers the code is carried to the department's exits.
    addDepartment(11);
    // With consumer 0 the exit needs no consumer record, so department 11 has an exit and receipts
    // to carry along but nothing limited to 16 bits.
    addExit(1, 11, 1, "A", 0);
    recorder.messages.clear();
    openForm(CLIENTES, "11");
    CLIENTES.rec().CODIGOCLIENTE = 70000u;
    EXPECT_EQ(store(CLIENTES), 0);
    EXPECT_TRUE(recorder.messages.isEmpty());
    const auto after = rows();
    EXPECT_TRUE(after.contains("VENDAS:1/70000/1/A/0"));
    EXPECT_TRUE(after.contains("CONTREC:1/70000/1/A/200"));
}

TEST_F(CascadeUpdateTest, FailureDeepInTheCascadeStoresNothingAndRetryStores)
{
    CountingHooks::reset();
    CONTREC.setHooks<CountingHooks>();
    storeWorld();
    const QStringList before = rows();
    // What the retry at the end must reach; the first attempt has to leave `before` as it was.
    const QStringList expected = moved(
        before, {{QStringList{"FILIAIS", "PRODUTO"} + exitFiles + purchaseFiles, "1", 0, "3"}});
    // The receipts lie below the exits in the cascade, so other records may already have been
    // changed when the refusal comes. Equal rows afterwards show that those changes were undone.
    CountingHooks::refuseUpdates = true;
    openForm(FILIAIS, "1");
    FILIAIS.rec().CODIGOFILIAL = 3;
    EXPECT_EQ(store(FILIAIS), 1);
    EXPECT_EQ(rows(), before);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Erro de Operação de Atualização"));
    EXPECT_TRUE(recorder.messages[0].text.contains(QStringLiteral("CONTREC")))
        << qPrintable(recorder.messages[0].text);
    // The new code stays in the buffer after the failure. The retry depends on it, since it
    // neither reads the parent nor saves its link key again.
    EXPECT_EQ(FILIAIS.rec().CODIGOFILIAL, 3);

    // The form asks to try again: the same buffer now stores.
    CountingHooks::refuseUpdates = false;
    EXPECT_EQ(store(FILIAIS), 0);
    EXPECT_EQ(rows(), expected);
}

TEST_F(CascadeUpdateTest, WriteLockHeldElsewhereGivesTheTransactionWarning)
{
    storeWorld();
    const QStringList before = rows();
    openForm(PRODUTO, "1/A");
    PRODUTO.rec().NOMEPRODUTO = "Novo";

    // A second SQLite connection plays the other station. BEGIN IMMEDIATE takes the write lock at
    // once, without a write, so the update cannot get it for its own transaction.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(pathOf("trevolandime.db3").toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const int result = store(PRODUTO);
    // Released before the checks, so that an ASSERT that ends the test early does not leave the
    // lock held.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    EXPECT_EQ(result, 1);
    EXPECT_EQ(rows(), before);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Erro de Composição de Transação"));
    EXPECT_TRUE(recorder.messages[0].text.contains(QStringLiteral("update transação em PRODUTO")))
        << qPrintable(recorder.messages[0].text);
    EXPECT_EQ(PRODUTO.rec().NOMEPRODUTO.clipped(), QStringLiteral("Novo"));
}

} // namespace
