#include "TempFolderTest.h"

#include "platform/files/Connection.h"
#include "platform/files/FileErrors.h"
#include "platform/files/FileName.h"

#include <sqlite3.h>

using ConnectionTest = TempFolderTest;

namespace {

qint64 scalar(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return -1;
    const qint64 value =
        sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    return value;
}

} // namespace

// A statement that may fail halfway (a CHECK, a unique index) inside a transaction keeps
// a journal of its own; one of many megabytes spills to a temporary file, which must work.
TEST_F(ConnectionTest, OneStatementOverManyRowsInsideATransactionIsStored)
{
    const auto connection = files::Connection::open(
        pathOf(QString::fromLatin1(files::FileName::databaseFileName)), true);
    ASSERT_TRUE(connection) << files::error().toStdString();
    ASSERT_TRUE(connection->exec(
        "CREATE TABLE T (ID INTEGER PRIMARY KEY, QUANTIDADE INTEGER CHECK (QUANTIDADE >= 0),"
        " CODIGO INTEGER, NOME TEXT);"
        "CREATE UNIQUE INDEX T_CODIGO ON T (CODIGO);"))
        << files::error().toStdString();

    // The rows written earlier in the same transaction are the pages the statement's own
    // journal must keep.
    ASSERT_TRUE(connection->begin(files::Connection::defaultLockTimeoutMs));
    ASSERT_TRUE(connection->exec(
        "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 200000)"
        " INSERT INTO T (QUANTIDADE, CODIGO, NOME) SELECT I, I, printf('PRODUTO %06d', I) FROM N;"))
        << files::error().toStdString();
    EXPECT_TRUE(connection->exec("UPDATE T SET QUANTIDADE = QUANTIDADE + 1, CODIGO = -CODIGO,"
                                 " NOME = NOME || ' NOVO'"))
        << files::error().toStdString();
    EXPECT_TRUE(connection->commit()) << files::error().toStdString();

    EXPECT_EQ(scalar(connection->db(), "SELECT COUNT(*) FROM T WHERE CODIGO < 0 AND"
                                       " QUANTIDADE = -CODIGO + 1 AND NOME LIKE '% NOVO'"),
              200000);
}

// Savepoints over pages the transaction wrote before them keep those pages in memory; a
// transaction's later savepoints, rolled back or released, must still undo and keep
// exactly their own writes, and sorts afterwards keep the connection's default store.
TEST_F(ConnectionTest, SavepointsOverManyWrittenPagesUndoOnlyTheirOwn)
{
    const auto connection = files::Connection::open(
        pathOf(QString::fromLatin1(files::FileName::databaseFileName)), true);
    ASSERT_TRUE(connection) << files::error().toStdString();
    ASSERT_TRUE(connection->exec("CREATE TABLE T (ID INTEGER PRIMARY KEY, CODIGO INTEGER,"
                                 " NOME TEXT); CREATE INDEX T_CODIGO ON T (CODIGO);"))
        << files::error().toStdString();
    ASSERT_TRUE(connection->exec(
        "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 20000)"
        " INSERT INTO T (CODIGO, NOME) SELECT I, printf('PRODUTO %06d', I) FROM N;"))
        << files::error().toStdString();

    ASSERT_TRUE(connection->begin(files::Connection::defaultLockTimeoutMs));
    // Every page written once, so that each savepoint below must keep what it changes.
    ASSERT_TRUE(connection->exec("UPDATE T SET NOME = NOME || ' A'"));
    struct Case
    {
        const char *write;
        bool kept;
    };
    const Case cases[] = {{"UPDATE T SET NOME = NOME || ' B', CODIGO = CODIGO + 1", false},
                          {"UPDATE T SET NOME = NOME || ' C' WHERE ID % 2 = 0", true},
                          {"DELETE FROM T WHERE ID % 3 = 0", false},
                          {"UPDATE T SET CODIGO = -CODIGO WHERE ID % 5 = 0", true}};
    for (const Case &c : cases) {
        ASSERT_TRUE(connection->savepoint()) << files::error().toStdString();
        ASSERT_TRUE(connection->exec(c.write)) << c.write;
        if (c.kept) {
            ASSERT_TRUE(connection->releaseSavepoint());
        } else {
            connection->rollbackToSavepoint();
        }
    }
    ASSERT_TRUE(connection->commit()) << files::error().toStdString();

    sqlite3 *db = connection->db();
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM T"), 20000);
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM T WHERE NOME LIKE '% B%'"), 0);
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM T WHERE NOME = printf('PRODUTO %06d A C', ID)"),
              10000);
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM T WHERE CODIGO = -ID"), 4000);
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM T WHERE CODIGO = ID OR CODIGO = -ID"), 20000);
    sqlite3_stmt *check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    EXPECT_EQ(scalar(db, "PRAGMA temp_store"), 0);
}

// Statements are found again by the address of their text as well as by the text: a
// text that goes, and another one made at the same address, or raw bytes rewritten in
// place, must never get the statement of the one before.
TEST_F(ConnectionTest, EachTextGetsTheStatementOfItsOwnSql)
{
    const auto connection = files::Connection::open(
        pathOf(QString::fromLatin1(files::FileName::databaseFileName)), true);
    ASSERT_TRUE(connection) << files::error().toStdString();
    const auto sqlOf = [&](const QByteArray &sql) {
        sqlite3_stmt *statement = connection->prepare(sql);
        return statement ? QByteArray(sqlite3_sql(statement)) : QByteArray("<none>");
    };
    // Made anew each time, and past the number of addresses kept.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 700; ++i) {
            const QByteArray sql = "SELECT " + QByteArray::number(i);
            ASSERT_EQ(sqlOf(sql), sql) << i;
        }
    // One text kept and asked again, beside others.
    const QByteArray kept = "SELECT 'kept'";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sqlOf(kept), kept);
        EXPECT_EQ(sqlOf("SELECT " + QByteArray::number(1000 + i)),
                  "SELECT " + QByteArray::number(1000 + i));
    }
    // Raw bytes in one buffer, rewritten between the calls.
    char buffer[] = "SELECT 1";
    for (const char digit : {'1', '2', '3', '1'}) {
        buffer[7] = digit;
        EXPECT_EQ(sqlOf(QByteArray::fromRawData(buffer, int(sizeof buffer) - 1)),
                  QByteArray(buffer));
    }
}
