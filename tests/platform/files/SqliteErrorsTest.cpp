/*
 * Checks how a SQLite result, together with the operating system's error number when a database
 * cannot be opened, turns into the error code and text a program sees. A parameterized test runs
 * once for each entry of the mapping table, and a second test loops over system errors for a
 * refused open. Both set the error through a failing call and then read it back through the error
 * functions.
 */
#include "platform/files/SqliteErrors.h"
#include "platform/files/FileErrors.h"
#include "platform/rt/Context.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

struct Mapping
{
    // Becomes the end of the test's name, so it must be unique and hold only characters GoogleTest
    // accepts there.
    const char *name;
    // May be an extended result: SQLITE_IOERR_WRITE is 10 + 3 * 256 = 778, and the file error code
    // must then read "778", not the plain 10.
    int sqliteResult;
    int code;
    const char *text;
};

// A full disk or temporary folder is its own cause; the other storage failures stay
// the file system's.
const Mapping mappings[] = {
    {"full", SQLITE_FULL, files::DiskFull, "Disco ou pasta temporária cheio"},
    {"writeFailed", SQLITE_IOERR_WRITE, files::FileSystemError, "Erro do sistema de arquivos"},
    {"readFailed", SQLITE_IOERR_READ, files::FileSystemError, "Erro do sistema de arquivos"},
    {"busy", SQLITE_BUSY, files::FileLocked, "Arquivo travado por outro programa"},
    {"readOnly", SQLITE_READONLY, files::AccessDenied, "Acesso negado"},
    {"corrupt", SQLITE_CORRUPT, files::InvalidDataFile, "Arquivo de dados inválido"},
};

class SqliteErrorsTest : public ::testing::TestWithParam<Mapping>
{
};

TEST_P(SqliteErrorsTest, GivesTheCauseItsOwnCodeAndText)
{
    rt::Context context;
    rt::ContextScope scope(context);
    const Mapping &m = GetParam();
    EXPECT_EQ(files::runtimeCodeFor(m.sqliteResult), m.code);
    // The failing call returns false after recording the error, and the checks below read what it
    // recorded.
    EXPECT_FALSE(files::failFromSqlite(m.sqliteResult, nullptr, QStringLiteral("PRODUTO")));
    EXPECT_EQ(files::errorCode(), m.code);
    EXPECT_EQ(files::error(), QString::fromUtf8(m.text));
    EXPECT_EQ(files::fileErrorCode(), QString::number(m.sqliteResult));
    EXPECT_EQ(files::errorFile(), QStringLiteral("PRODUTO"));
}

INSTANTIATE_TEST_SUITE_P(Results, SqliteErrorsTest, ::testing::ValuesIn(mappings),
                         [](const auto &info) { return std::string(info.param.name); });

// A file SQLite could not open is missing only when the system says so; refused,
// read-only or full, it keeps its cause and names the database.
TEST(SqliteOpenRefusalTest, TheSystemsReasonDecidesAndTheDatabaseIsNamed)
{
    rt::Context context;
    rt::ContextScope scope(context);
    // A null text marks the cases that count as a missing file, where the standard message is
    // expected. Zero, meaning no system error was given, is one of them.
    const struct
    {
        int systemError;
        int code;
        const char *text; // then the database
    } cases[] = {
        {0, files::FileNotFound, nullptr},
        {ENOENT, files::FileNotFound, nullptr},
        {EACCES, files::AccessDenied, "Acesso negado pelo sistema a "},
        {EPERM, files::AccessDenied, "Acesso negado pelo sistema a "},
        {EROFS, files::AccessDenied, "Somente leitura: o sistema não deixa gravar em "},
        {ENOSPC, files::DiskFull, "Disco cheio: "},
    };
    const QString database = QStringLiteral("/dados/trevolandime.db3");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.systemError);
        EXPECT_EQ(files::runtimeCodeFor(SQLITE_CANTOPEN, c.systemError), c.code);
        EXPECT_FALSE(files::failToOpen(c.systemError, database, QStringLiteral("PRODUTO")));
        EXPECT_EQ(files::errorCode(), c.code);
        // Only the beginning is compared, so the message may go on after the database's name.
        if (c.text)
            EXPECT_TRUE(files::error().startsWith(QString::fromUtf8(c.text) + database))
                << qPrintable(files::error());
        else
            EXPECT_EQ(files::error(), files::errorText(files::FileNotFound));
        EXPECT_EQ(files::errorFile(), QStringLiteral("PRODUTO"));
    }
}

} // namespace
