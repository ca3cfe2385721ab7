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
