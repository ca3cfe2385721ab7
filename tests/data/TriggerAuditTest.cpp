/*
 * Checks the trail that audited files leave in Audit when records are added or changed. Tests
 * write through add() and put(), then read the trail back with entries() or operations(): "IN" is
 * an insert, "AL" an update, and "LE" the stored row as it was before an update, written when the
 * trail does not already cover it. An entry and its change stand or fall together, in a rollback
 * as well as when the entry cannot be written. The last tests cover how entries are numbered when
 * others write to the trail or its history.
 */
#include "AuditFixture.h"

#include "data/audit/AuditSearchKey.h"
#include "data/files/AuditBck.h"
#include "platform/files/Transaction.h"
#include "platform/rt/DayDate.h"

#include <functional>
#include <sqlite3.h>

namespace {

using namespace data;

using TriggerAuditTest = AuditFixture;

// Returns the result instead of asserting it, because some tests expect the insert to fail. The
// new record stays in the buffer, so a test can change a field and call put() at once.
bool addProduct(int filial, const QString &codigo, const QString &nome = QStringLiteral("PARAFUSO"))
{
    auto &pro = PRODUTO.rec();
    pro.clear();
    pro.CODIGOFILIAL = filial;
    pro.CODIGOPRODUTO = codigo;
    pro.NOMEPRODUTO = nome;
    pro.CODIGOFORNE = 35;
    pro.PRECOVENDA = rt::Decimal(1234);
    return PRODUTO.add();
}

// Only the key fields are set before the read; the rest of the buffer is filled from the stored
// row.
bool getProduct(int filial, const QString &codigo)
{
    auto &pro = PRODUTO.rec();
    pro.CODIGOFILIAL = filial;
    pro.CODIGOPRODUTO = codigo;
    return PRODUTO.get(pro.CHAVE_05);
}

bool addDepartment(int codigo)
{
    auto &cli = CLIENTES.rec();
    cli.clear();
    cli.CODIGOCLIENTE = codigo;
    cli.NOMECLIENTE = QStringLiteral("DEPARTAMENTO %1").arg(codigo);
    cli.OBS = "obs";
    return CLIENTES.add();
}

bool getDepartment(int codigo)
{
    auto &cli = CLIENTES.rec();
    cli.CODIGOCLIENTE = codigo;
    return CLIENTES.get(cli.CHAVE_01);
}

// The record is read under its old code and put back with the new one, so this is an update of the
// same record and not an insert.
bool renumberDepartment(int from, int to)
{
    if (!getDepartment(from))
        return false;
    CLIENTES.rec().CODIGOCLIENTE = to;
    return CLIENTES.put();
}

TEST_F(TriggerAuditTest, InsertWritesOneInEntryHoldingTheRecord)
{
    // The name on top of the context's procedure stack goes into the entry, cut to 14 characters:
    // "CadastraProdutos" arrives as "CadastraProdut".
    rt::Context::current().pushProcedure(QStringLiteral("CadastraProdutos"));
    ASSERT_TRUE(addProduct(7, QStringLiteral("X-9")));
    const QByteArray image = PRODUTO.rec().image();
    rt::Context::current().popProcedure();

    const auto all = entries();
    ASSERT_EQ(all.size(), 1u);
    const auto &e = all[0];
    EXPECT_EQ(e.number, 1);
    EXPECT_EQ(e.file, u"PRODUTO");
    EXPECT_EQ(e.operation, u"IN");
    // The search key starts with a blank, then has the number filled with zeros to three digits, 7
    // as "007", a blank and the code padded with blanks.
    EXPECT_EQ(e.key, u" 007 X-9            ");
    EXPECT_EQ(e.flag, 1);
    EXPECT_EQ(e.procedure, u"CadastraProdut");
    EXPECT_EQ(e.station, u"ESTACAO-DE-TESTE-NUM");
    EXPECT_EQ(e.user, 7);
    EXPECT_EQ(e.date, rt::today());
    // The entry holds the record image compressed; inflated, it must equal the buffer as it was
    // right after the insert.
    const QByteArray stored = inflate(e.stored, 4000);
    EXPECT_EQ(stored.size(), 455);
    EXPECT_EQ(stored, image);
    for (const auto &memo : e.memos)
        EXPECT_TRUE(memo.isEmpty()); // PRODUTO has no memos
    EXPECT_TRUE(stops.isEmpty());
}

TEST_F(TriggerAuditTest, WithoutANamedProcedureTheProcedureIsBlank)
{
    ASSERT_TRUE(addProduct(1, QStringLiteral("A")));
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(entries()[0].procedure, u"");
}

TEST_F(TriggerAuditTest, UpdateRightAfterInsertWritesOnlyAl)
{
    ASSERT_TRUE(addProduct(1, QStringLiteral("ABC12")));
    PRODUTO.rec().NOMEPRODUTO = "PORCA";
    ASSERT_TRUE(PRODUTO.put());
    // No "LE" is needed, since the insert's entry already shows the row as it was before the
    // update.
    EXPECT_EQ(operations(), (QStringList{"IN", "AL"}));
    const auto all = entries();
    EXPECT_EQ(all[1].key, all[0].key);
    // A separate record takes the image, so the buffer of PRODUTO is left alone.
    ProdutoRecord after;
    after.setImage(inflate(all[1].stored, 4000));
    EXPECT_EQ(after.NOMEPRODUTO.clipped(), u"PORCA");
}

TEST_F(TriggerAuditTest, FirstUpdateOfAnUnauditedRecordWritesTheStoredRowThenTheNewOne)
{
    QByteArray storedImage;
    // The row has to exist without any entry in the trail, as one stored before auditing would.
    withoutTriggers([&] {
        auto &forn = FORNECE.rec();
        forn.clear();
        forn.CODIGOFORNE = 35;
        forn.NOMEFORNE = "FORNECEDOR ANTIGO";
        forn.ENDERECOR = "Rua Velha, 1";
        forn.OBS = "antes";
        ASSERT_TRUE(FORNECE.add());
        storedImage = forn.image();
    });
    ASSERT_TRUE(entries().empty());

    auto &forn = FORNECE.rec();
    forn.CODIGOFORNE = 35;
    ASSERT_TRUE(FORNECE.get(forn.CHAVE_01));
    forn.NOMEFORNE = "FORNECEDOR NOVO";
    forn.ENDERECOR = "Rua Nova, 2";
    forn.OBS = "depois";
    ASSERT_TRUE(FORNECE.put());
    const QByteArray newImage = forn.image();

    const auto all = entries();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].operation, u"LE");
    EXPECT_EQ(all[1].operation, u"AL");
    EXPECT_EQ(all[0].key, u" 000035             ");
    // At the time of put() the buffer already holds the new values, so the old image can only come
    // from the stored row.
    EXPECT_EQ(inflate(all[0].stored, 4000), storedImage);
    EXPECT_EQ(inflate(all[1].stored, 4000), newImage);
    // The "LE" memos are the stored ones too, not the new texts.
    EXPECT_EQ(inflate(all[0].memos[0]), QByteArray("Rua Velha, 1").leftJustified(8000, ' '));
    // Of the memos, 0 is ENDERECOR and 2 is OBS. Each is stored filled with blanks to 8000 bytes,
    // so the expected text is padded too.
    EXPECT_EQ(inflate(all[0].memos[2]), QByteArray("antes").leftJustified(8000, ' '));
    EXPECT_EQ(inflate(all[1].memos[0]), QByteArray("Rua Nova, 2").leftJustified(8000, ' '));
    EXPECT_EQ(inflate(all[1].memos[2]), QByteArray("depois").leftJustified(8000, ' '));
}

TEST_F(TriggerAuditTest, TwoUpdatesAfterOneReadWriteTheReadingOnlyOnce)
{
    withoutTriggers([] { ASSERT_TRUE(addDepartment(140)); });
    ASSERT_TRUE(getDepartment(140));
    CLIENTES.rec().NOMECLIENTE = "PRIMEIRA";
    ASSERT_TRUE(CLIENTES.put());
    CLIENTES.rec().NOMECLIENTE = "SEGUNDA";
    ASSERT_TRUE(CLIENTES.put());
    // The second update finds the first one's "AL" in the trail, which already shows the row it
    // starts from.
    EXPECT_EQ(operations(), (QStringList{"LE", "AL", "AL"}));
}

// Changing a department's code moves its record to another search key.
struct KeyChangeCase
{
    const char *name;
    std::function<void()> history; // what happened under the new code 141 before
    QStringList written;           // the entries the change adds
};

// gtest finds this by its name and namespace and uses it to show the parameter in its output;
// without it the bytes of the struct would be printed.
void PrintTo(const KeyChangeCase &c, std::ostream *os)
{
    *os << c.name;
}

// TEST_P needs a fixture that also carries the parameter, so the plain alias used by the other
// tests is not enough.
class TriggerKeyChangeTest : public AuditFixture,
                             public ::testing::WithParamInterface<KeyChangeCase>
{
};

TEST_P(TriggerKeyChangeTest, WritesTheReadingWhenTheNewKeyAsksForIt)
{
    ASSERT_TRUE(addDepartment(140));
    GetParam().history();
    // Counted after the history has run, so that only the entries of the renumbering are compared.
    const auto before = entries().size();
    ASSERT_TRUE(renumberDepartment(140, 141));
    const auto all = entries();
    QStringList written;
    for (auto i = before; i < all.size(); ++i)
        written << all[i].operation;
    EXPECT_EQ(written, GetParam().written);
    EXPECT_EQ(all.back().key, u" 000141             ");
    if (written.first() == u"LE") {
        // The reading is filed under the old code 140 and holds the old row, while the update that
        // follows is filed under 141.
        EXPECT_EQ(all[before].key, u" 000140             ");
        ClientesRecord old;
        old.setImage(inflate(all[before].stored, 4000));
        EXPECT_EQ(old.CODIGOCLIENTE, 140u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerKeyChangeTest,
    ::testing::Values(KeyChangeCase{"NothingUnderTheNewKey", [] {}, {"LE", "AL"}},
                      KeyChangeCase{"LatestUnderTheNewKeyIsAnInsert",
                                    [] {
                                        // Adding and deleting 141 frees the code for the
                                        // renumbering but leaves its "IN" in the trail, because
                                        // deletes write no entry and remove none. With that "IN"
                                        // as the latest entry under 141, only "AL" is written.
                                        ASSERT_TRUE(addDepartment(141));
                                        ASSERT_TRUE(CLIENTES.deleteRecord());
                                    },
                                    {"AL"}},
                      KeyChangeCase{"LatestUnderTheNewKeyIsAnUpdate",
                                    [] {
                                        // Here the latest entry under 141 is an "AL" that belonged
                                        // to another record, and the reading is written. In the
                                        // test with two updates, an "AL" of the same record makes
                                        // it unnecessary.
                                        ASSERT_TRUE(addDepartment(141));
                                        CLIENTES.rec().NOMECLIENTE = "OUTRO";
                                        ASSERT_TRUE(CLIENTES.put());
                                        ASSERT_TRUE(CLIENTES.deleteRecord());
                                    },
                                    {"LE", "AL"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TriggerAuditTest, DeletesAndOtherFilesWriteNothing)
{
    ASSERT_TRUE(addProduct(1, QStringLiteral("A")));
    ASSERT_TRUE(PRODUTO.deleteRecord());
    auto &gru = GRUPO.rec();
    gru.clear();
    gru.CODIGOGRUPO = 3;
    ASSERT_TRUE(GRUPO.add());
    ASSERT_TRUE(GRUPO.put());
    ASSERT_TRUE(GRUPO.deleteRecord());
    // The one entry is the insert of the product; GRUPO is not audited, so even its insert and
    // update leave nothing.
    EXPECT_EQ(operations(), (QStringList{"IN"}));
}

TEST_F(TriggerAuditTest, AFailedInsertWritesNothing)
{
    ASSERT_TRUE(addProduct(1, QStringLiteral("A")));
    // The same room and code a second time: the insert is refused and the trail keeps only the
    // first entry.
    EXPECT_FALSE(addProduct(1, QStringLiteral("A")));
    EXPECT_EQ(files::errorCode(), files::DuplicateKey);
    EXPECT_EQ(operations(), (QStringList{"IN"}));
}

TEST_F(TriggerAuditTest, ARolledBackUpdateLeavesNoEntry)
{
    ASSERT_TRUE(addProduct(1, QStringLiteral("A"), QStringLiteral("ORIGINAL")));
    {
        files::Transaction tx({&PRODUTO}, 2);
        ASSERT_TRUE(tx.active());
        ASSERT_TRUE(getProduct(1, QStringLiteral("A")));
        PRODUTO.rec().NOMEPRODUTO = "DESFEITO";
        ASSERT_TRUE(PRODUTO.put());
        ASSERT_TRUE(addProduct(1, QStringLiteral("B")));
        // Takes back the update, the insert of "B" and the entries of both, although the
        // transaction names only PRODUTO.
        tx.rollback();
    }
    EXPECT_EQ(operations(), (QStringList{"IN"}));
    // The buffer still holds the values of "B", so the row is read again to see what is really
    // stored.
    ASSERT_TRUE(getProduct(1, QStringLiteral("A")));
    EXPECT_EQ(PRODUTO.rec().NOMEPRODUTO.clipped(), u"ORIGINAL");

    {
        files::Transaction tx({&PRODUTO}, 2);
        ASSERT_TRUE(getProduct(1, QStringLiteral("A")));
        PRODUTO.rec().NOMEPRODUTO = "MANTIDO";
        ASSERT_TRUE(PRODUTO.put());
        ASSERT_TRUE(tx.commit());
    }
    EXPECT_EQ(operations(), (QStringList{"IN", "AL"}));
    EXPECT_EQ(entries().back().number, 2); // the rolled-back numbers were taken again
}

TEST_F(TriggerAuditTest, WhenTheEntryCannotBeWrittenTheChangeFailsAndIsReportedOnce)
{
    ASSERT_TRUE(addProduct(1, QStringLiteral("A"), QStringLiteral("ORIGINAL")));
    {
        // A context whose Audit is open for reading only cannot add entries.
        rt::Context other;
        rt::ContextScope scope(other);
        ASSERT_TRUE(Audit.open(files::ReadOnlyShared));
        // Counted as in use, so that the trigger works with this read-only opening of Audit.
        ++Audit.useCount();
        ASSERT_TRUE(PRODUTO.open());
        ASSERT_TRUE(getProduct(1, QStringLiteral("A")));
        PRODUTO.rec().NOMEPRODUTO = "NAO AUDITADO";
        EXPECT_FALSE(PRODUTO.put());
        EXPECT_EQ(files::errorCode(), files::AccessDenied);
        EXPECT_FALSE(addProduct(1, QStringLiteral("B")));
    }
    // The update and the insert each fail on their own entry, and each is reported.
    ASSERT_EQ(stops.size(), 2); // once for each failed write
    EXPECT_TRUE(stops[0].startsWith(u"#1 SaveAuditFile SaveFileRecord ADD: (5) "))
        << stops[0].toStdString();
    // The first context is current again here. The row must be unchanged and "B" absent, since a
    // change without its entry may not stay.
    ASSERT_TRUE(getProduct(1, QStringLiteral("A")));
    EXPECT_EQ(PRODUTO.rec().NOMEPRODUTO.clipped(), u"ORIGINAL");
    EXPECT_FALSE(getProduct(1, QStringLiteral("B")));
    EXPECT_EQ(operations(), (QStringList{"IN"}));
}

// A unique index that some other program put on the audit table refuses every
// entry under an existing search key, whatever number it gets.
TEST_F(TriggerAuditTest, RetriesOfTheNumberAreBoundedAndThenTheChangeFails)
{
    ASSERT_TRUE(addProduct(1, QStringLiteral("A"), QStringLiteral("ORIGINAL")));
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(pathOf("trevolandime.db3").toUtf8().constData(), &db), SQLITE_OK);
    // The index can be built because the trail has a single entry so far. The update below would
    // add a second one under the same search key, and a new number cannot cure that.
    ASSERT_EQ(sqlite3_exec(db, "CREATE UNIQUE INDEX planted ON \"Audit\"(\"SearchKey\")", nullptr,
                           nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);

    ASSERT_TRUE(getProduct(1, QStringLiteral("A")));
    PRODUTO.rec().NOMEPRODUTO = "NUNCA GRAVADO";
    EXPECT_FALSE(PRODUTO.put());
    EXPECT_EQ(files::errorCode(), files::DuplicateKey);

    // Filtered by text, because the failure also leaves a message naming AutonumAudit; one of each
    // is expected however many numbers were tried.
    ASSERT_EQ(stops.filter(u"#1 SaveAuditFile SaveFileRecord ADD: (40) ").size(), 1)
        << stops.join(u'\n').toStdString();
    EXPECT_EQ(stops.filter(u"AutonumAudit").size(), 1);
    ASSERT_TRUE(getProduct(1, QStringLiteral("A")));
    EXPECT_EQ(PRODUTO.rec().NOMEPRODUTO.clipped(), u"ORIGINAL");
    EXPECT_EQ(operations(), (QStringList{"IN"}));

    // Other records go on being audited.
    ASSERT_TRUE(addProduct(1, QStringLiteral("B")));
    EXPECT_EQ(operations(), (QStringList{"IN", "IN"}));
}

// Entries moved to the history in the middle of a transaction, by this context or by
// another between transactions: the next entry is numbered past them.
TEST_F(TriggerAuditTest, EntriesMovedToTheHistoryMeanwhileAreNumberedPast)
{
    // The name given to AuditBck outlasts the test, so the destructor closes the file and resets
    // the name even when an ASSERT leaves early.
    struct HistoryBeside
    {
        ~HistoryBeside()
        {
            if (AuditBck.isOpen())
                AuditBck.close();
            AuditBck.setName(QString());
        }
    } history;
    AuditBck.setName(pathOf(QStringLiteral("AuditBck")));
    {
        // Created in a context of its own, so that the test's context does not start with the file
        // open.
        rt::Context setup;
        rt::ContextScope scope(setup);
        ASSERT_TRUE(AuditBck.create());
    }
    // Adds only the history row; nothing is removed from Audit. What matters to the numbering is
    // the number the row carries.
    const auto move = [](int number) {
        auto &bck = AuditBck.rec();
        bck.clear();
        bck.INTERNALNUMBER = number;
        bck.FILENAME = QStringLiteral("PRODUTO");
        return AuditBck.add();
    };
    {
        files::Transaction tx({&PRODUTO}, 2);
        ASSERT_TRUE(tx.active());
        ASSERT_TRUE(addProduct(1, QStringLiteral("A")));
        ASSERT_TRUE(addProduct(1, QStringLiteral("B")));
        // The audited inserts above have opened the history themselves, and move() needs it open.
        ASSERT_TRUE(AuditBck.isOpen());
        ASSERT_TRUE(move(50));
        ASSERT_TRUE(addProduct(1, QStringLiteral("C")));
        ASSERT_TRUE(tx.commit());
    }
    {
        rt::Context other;
        rt::ContextScope scope(other);
        ASSERT_TRUE(AuditBck.open());
        ASSERT_TRUE(move(80));
        AuditBck.close();
    }
    {
        files::Transaction tx({&PRODUTO}, 2);
        ASSERT_TRUE(tx.active());
        ASSERT_TRUE(addProduct(1, QStringLiteral("D")));
        ASSERT_TRUE(tx.commit());
    }
    std::vector<int> numbers;
    for (const auto &e : entries())
        numbers.push_back(e.number);
    // "A" and "B" take 1 and 2. With 50 in the history "C" becomes 51, and with 80 there "D"
    // becomes 81.
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 51, 81}));
    EXPECT_TRUE(stops.isEmpty()) << stops.join(u'\n').toStdString();
}

// Inside a transaction the next number follows the last one given while nothing else
// writes the trail: an entry written into it meanwhile, by this context in the middle of
// the transaction or by another connection between transactions, takes the number that
// would come next, and the following entries are numbered after it, never twice.
TEST_F(TriggerAuditTest, EntriesWrittenIntoTheTrailMeanwhileAreNumberedAsItStands)
{
    // Writes an entry straight into Audit without an operation, so it can be told from those the
    // trigger makes.
    const auto write = [](int number) {
        auto &aud = Audit.rec();
        aud.clear();
        aud.INTERNALNUMBER = number;
        aud.FILENAME = QStringLiteral("PRODUTO");
        return Audit.add();
    };
    {
        files::Transaction tx({&PRODUTO}, 2);
        ASSERT_TRUE(tx.active());
        ASSERT_TRUE(addProduct(1, QStringLiteral("A")));
        ASSERT_TRUE(addProduct(1, QStringLiteral("B")));
        ASSERT_TRUE(Audit.isOpen());
        // "A" and "B" have taken 1 and 2, so 3 is the number "C" would get; "C" has to move to 4
        // and "D" to 5.
        ASSERT_TRUE(write(3));
        ASSERT_TRUE(addProduct(1, QStringLiteral("C")));
        ASSERT_TRUE(addProduct(1, QStringLiteral("D")));
        ASSERT_TRUE(tx.commit());
    }
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(pathOf("trevolandime.db3").toUtf8().constData(), &db), SQLITE_OK);
        // Waits up to two seconds for a lock on the database instead of failing at once.
        sqlite3_busy_timeout(db, 2000);
        const int rc = sqlite3_exec(db,
                                    "INSERT INTO Audit(InternalNumber, FileName) "
                                    "VALUES(6, 'PRODUTO'), (7, 'PRODUTO')",
                                    nullptr, nullptr, nullptr);
        // The message belongs to the connection, so it is copied before the close; the result is
        // asserted only afterwards, so that a failure does not leave the connection open.
        const QByteArray error = sqlite3_errmsg(db);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << error.constData();
    }
    {
        files::Transaction tx({&PRODUTO}, 2);
        ASSERT_TRUE(tx.active());
        ASSERT_TRUE(addProduct(1, QStringLiteral("E")));
        ASSERT_TRUE(addProduct(1, QStringLiteral("F")));
        ASSERT_TRUE(tx.commit());
    }
    std::vector<int> numbers;
    for (const auto &e : entries())
        numbers.push_back(e.number);
    // The other connection took 6 and 7, so "E" and "F" get 8 and 9.
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Nine entries, but only the six inserts "A" to "F" have an operation.
    EXPECT_EQ(operations().count(QStringLiteral("IN")), 6);
    EXPECT_TRUE(stops.isEmpty()) << stops.join(u'\n').toStdString();
}

} // namespace

namespace {

// Each audited write gives back the count it took: the context's count of Audit stays
// where the trigger left it, however many writes there are.
TEST_F(TriggerAuditTest, AuditedWritesGiveTheirUseCountBack)
{
    ASSERT_TRUE(addProduct(1, QStringLiteral("A1")));
    // The first audited write may itself open Audit and keep a count, so the baseline is taken
    // after it.
    const int afterFirst = Audit.useCount();
    EXPECT_GE(afterFirst, 1);
    for (int i = 2; i <= 4; ++i) {
        ASSERT_TRUE(addProduct(1, QStringLiteral("A%1").arg(i)));
        PRODUTO.rec().NOMEPRODUTO = QStringLiteral("PORCA %1").arg(i);
        ASSERT_TRUE(PRODUTO.put());
    }
    EXPECT_EQ(Audit.useCount(), afterFirst);
    EXPECT_TRUE(Audit.isOpen());
    // One insert before the loop, then an insert and an update in each of three rounds: 1 + 3 * 2.
    EXPECT_EQ(operations().size(), 7);
}

} // namespace
