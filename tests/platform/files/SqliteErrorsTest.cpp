#include "platform/files/SqliteErrors.h"
#include "platform/files/FileErrors.h"
#include "platform/rt/Context.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

struct Mapping
{
    const char *name;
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
    EXPECT_FALSE(files::failFromSqlite(m.sqliteResult, nullptr, QStringLiteral("PRODUTO")));
    EXPECT_EQ(files::errorCode(), m.code);
    EXPECT_EQ(files::error(), QString::fromUtf8(m.text));
    EXPECT_EQ(files::fileErrorCode(), QString::number(m.sqliteResult));
    EXPECT_EQ(files::errorFile(), QStringLiteral("PRODUTO"));
}

INSTANTIATE_TEST_SUITE_P(Results, SqliteErrorsTest, ::testing::ValuesIn(mappings),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
