/*
 * Gives each import test a data folder of its own and reads the result back through SQLite
 * directly, past the record classes under test. Set-up points the global data files at that
 * folder, installs the triggers and a fixed identity, and opens the files on the test's context;
 * tear-down closes them while that context is still current. The read-back functions share one
 * helper, which turns a query's result into text with '|' after each column and a newline after
 * each row.
 */
#include "NfeFixture.h"
#include "NfeSamples.h"

#include "data/audit/AuditIdentity.h"
#include "data/files/Audit.h"
#include "data/files/FILIAIS.h"
#include "data/triggers/FileTriggers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <sqlite3.h>

void NfeFixture::SetUp()
{
    TempFolderTest::SetUp();
    for (auto *file : purchases::NfeImport::dataFiles())
        file->setName(pathOf(file->label()));
    data::Audit.setName(pathOf(QStringLiteral("Audit")));
    data::installFileTriggers();
    // A fixed user and station give the same identity on whatever machine the tests run; TearDown
    // puts empty sources in their place.
    data::AuditIdentity::setUserSource([] { return 3; });
    data::AuditIdentity::setStationSource([] { return QStringLiteral("ESTACAO-1"); });
    m_scope = std::make_unique<rt::ContextScope>(m_context);
    for (auto *file : purchases::NfeImport::dataFiles()) {
        ASSERT_TRUE(file->create()) << file->label().toStdString();
        ASSERT_TRUE(file->open()) << file->label().toStdString();
    }
    auto &fil = data::FILIAIS.rec();
    fil.clear();
    // Room 1 is also the default stock room of import(), so a test that names no room posts to one
    // that exists.
    fil.CODIGOFILIAL = 1;
    fil.NOMEFILIAL = QStringLiteral("DEPOSITO CENTRAL");
    ASSERT_TRUE(data::FILIAIS.add());
    m_context.pushProcedure(QStringLiteral("ImportaNFe"));
}

void NfeFixture::TearDown()
{
    for (auto *file : purchases::NfeImport::dataFiles())
        file->close();
    data::Audit.close();
    m_scope.reset();
    data::removeFileTriggers();
    data::AuditIdentity::setUserSource({});
    data::AuditIdentity::setStationSource({});
}

QString NfeFixture::sample(const QString &name)
{
    return nfeSample(name);
}

QString NfeFixture::write(const QString &name, const QByteArray &bytes)
{
    const QString path = pathOf(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

namespace {

QString query(const QString &dbPath, const QString &sql)
{
    sqlite3 *db = nullptr;
    QString out;
    // Read-only, so a missing database is reported as text instead of being created empty. SQLite
    // hands out a handle even when the open fails, hence the close on that path.
    if (sqlite3_open_v2(dbPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return QStringLiteral("<no database>");
    }
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
                out += QString::fromUtf8(text ? text : "NULL") + u'|';
            }
            out += u'\n';
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

} // namespace

QString NfeFixture::dump() const
{
    const QString db = pathOf(QStringLiteral("trevolandime.db3"));
    QString out;
    const QStringList tables =
        query(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"))
            .split(u'\n', Qt::SkipEmptyParts);
    for (QString table : tables) {
        // Each line still ends with the column mark: "PRODUTO|" becomes "PRODUTO".
        table.chop(1);
        out += QStringLiteral("== %1\n").arg(table);
        out += query(db, QStringLiteral("SELECT * FROM \"%1\"").arg(table));
    }
    return out;
}

int NfeFixture::rows(const QString &table) const
{
    // A count of 7 comes back as "7|" and a newline, and the part before the first '|' is the
    // number. A table that does not exist gives empty text, which counts as 0.
    return query(pathOf(QStringLiteral("trevolandime.db3")),
                 QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table))
        .split(u'|')
        .first()
        .toInt();
}
