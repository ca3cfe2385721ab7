#include "Connection.h"

#include "CreateRoots.h"
#include "FileErrors.h"
#include "LockWaitLimit.h"
#include "NoCaseCollation.h"
#include "ProcessRegistry.h"
#include "SqliteErrors.h"
#include "StatementPool.h"
#include "platform/rt/FileModes.h"
#include "platform/rt/SystemRefusal.h"

#include <QFileInfo>

#include <sqlite3.h>
#include <thread>

namespace files {

namespace {

// The connections of this process holding a read snapshot, by database.
QHash<QString, std::vector<Connection *>> &snapshotHolders()
{
    static auto *map = new QHash<QString, std::vector<Connection *>>; // outlives every context
    return *map;
}

} // namespace

// SQLite counts every allocation under a process-wide mutex for statistics nobody reads
// here; without the count an allocation is a plain one. Only possible before SQLite's
// first use in the process, else left as it is.
void configureSqlite()
{
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)configured;
}

std::unique_ptr<Connection> Connection::open(const QString &databasePath, bool create)
{
    // SQLite's own statement-journal spill stays: 3.40 writes a spilled journal of more
    // than 128 KiB in one piece and fails it as a full disk.
    configureSqlite();
    sqlite3 *db = nullptr;
    const bool isNew = create && !QFileInfo::exists(databasePath);
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) |
                      SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    const int rc = sqlite3_open_v2(databasePath.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite tries a file it could not make once more for reading only, and reports
        // that try's "not found": the folder's refusal is the cause.
        if (const int refusal =
                isNew ? rt::writeRefusal(QFileInfo(databasePath).absolutePath()) : 0)
            failToCreate(refusal, databasePath);
        else
            failFromSqlite(rc, db, {}, databasePath);
        sqlite3_close_v2(db);
        return nullptr;
    }
    // SQLite opens a file it may not write read-only without a word; every write would
    // then fail later, far from the cause. The data files are opened to be written.
    if (sqlite3_db_readonly(db, "main") == 1) {
        failFromSqlite(SQLITE_READONLY, nullptr, {}, databasePath);
        sqlite3_close_v2(db);
        return nullptr;
    }
    // The other stations of the group write it too (and its journals, which take its mode).
    if (isNew)
        rt::FileModes::shareNewFile(databasePath);
    std::unique_ptr<Connection> connection(new Connection(db, databasePath));
    registerNoCaseCollation(db);
    sqlite3_busy_handler(db, &Connection::busyHandler, connection.get());
    // Rollback journal (safe on network shares), every commit on disk before it returns.
    if (!connection->exec("PRAGMA synchronous=FULL; PRAGMA cache_size=-16000;"))
        return nullptr;
    // A run's own work files go with the run and nobody else opens them: their journal
    // stays in memory (a rollback still undoes) and no commit waits for the disk.
    if (CreateRoots::isScratch(QFileInfo(databasePath).absolutePath()) &&
        !connection->exec("PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF;"))
        return nullptr;
    return connection;
}

Connection::Connection(sqlite3 *db, QString path) : m_db(db), m_path(std::move(path))
{
    StatementPool::connectionOpened(m_db);
}

Connection::~Connection()
{
    registry::stopAllStepping();
    endReadSnapshot();
    m_undo.clear(); // whatever they would restore may be gone already
    m_savepoints.clear();
    if (inTransaction())
        rollback();
    for (auto *statement : std::as_const(m_statements))
        sqlite3_finalize(statement);
    StatementPool::connectionClosing(m_db);
    sqlite3_close_v2(m_db);
}

sqlite3_stmt *Connection::prepare(const QByteArray &sql)
{
    // Only a text of its own allocation keeps its address while held; raw data and
    // literals, which have no capacity, may not.
    const bool held = sql.capacity() > 0;
    if (held)
        if (auto it = m_byAddress.constFind(sql.constData());
            it != m_byAddress.constEnd() && it->sql.size() == sql.size())
            return it->statement;
    sqlite3_stmt *statement = m_statements.value(sql);
    if (!statement) {
        const int rc = sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()),
                                          SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        if (rc != SQLITE_OK) {
            failFromSqlite(rc, m_db);
            return nullptr;
        }
        m_statements.insert(sql, statement);
    }
    if (held) {
        constexpr qsizetype keptAddresses = 512; // texts made anew for each call pass by
        if (m_byAddress.size() >= keptAddresses)
            m_byAddress.clear();
        m_byAddress.insert(sql.constData(), {sql, statement});
    }
    return statement;
}

int Connection::schemaVersion()
{
    static const QByteArray sql = QByteArrayLiteral("PRAGMA schema_version");
    auto *s = prepare(sql);
    if (!s)
        return -1;
    StatementScope scope(s);
    return sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
}

bool Connection::exec(const char *sql)
{
    writesFollow();
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK || failFromSqlite(rc, m_db);
}

int Connection::busyHandler(void *self, int count)
{
    auto *connection = static_cast<Connection *>(self);
    // Another context of this process holds the lock: waiting would block the only
    // thread that can release it.
    auto *holder = registry::writer(connection->m_path);
    if (holder && holder != connection)
        return 0;
    const auto now = std::chrono::steady_clock::now();
    if (count == 0)
        connection->m_busySince = now;
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(now - connection->m_busySince);
    int remaining = connection->m_lockTimeoutMs - int(waited.count());
    if (const auto deadline = LockWaitLimit::deadline())
        remaining = std::min(
            remaining,
            int(std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - now).count()));
    if (remaining <= 0)
        return 0;
    static const int delays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    const int delay = delays[std::min<int>(count, std::size(delays) - 1)];
    const int sleep = std::max(1, std::min(delay, remaining));
    addLockWaitAsked(sleep);
    std::this_thread::sleep_for(std::chrono::milliseconds(sleep));
    return 1;
}

bool Connection::begin(int timeoutMs)
{
    writesFollow();
    auto *holder = registry::writer(m_path);
    if (holder && holder != this) {
        setError(FileLocked);
        return false;
    }
    const int saved = m_lockTimeoutMs;
    m_lockTimeoutMs = timeoutMs;
    // The savepoints of this transaction keep their undo pages in memory: past 64 KiB
    // SQLite would move them to a temporary file until the commit, a write call for each
    // page every later savepoint touches. The setting counts when a write transaction
    // begins (and is read when a pragma is compiled, hence no kept statement); sorts and
    // temporary tables made meanwhile keep the default.
    sqlite3_exec(m_db, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
    const bool ok = exec("BEGIN IMMEDIATE");
    sqlite3_exec(m_db, "PRAGMA temp_store=DEFAULT", nullptr, nullptr, nullptr);
    m_lockTimeoutMs = saved;
    if (!ok)
        return false;
    registry::setWriter(m_path, this);
    registry::bumpReadGeneration();
    return true;
}

bool Connection::commit()
{
    if (!inTransaction()) { // nothing open, or SQLite already rolled it back
        m_savepoints.clear();
        runUndo(0);
        releaseWriteLock();
        return true;
    }
    if (m_writeFailed) { // half a write of it stands: nothing of it is kept
        rollback();
        setError(DriverError,
                 QStringLiteral("uma gravação da transação falhou; nada dela foi gravado"));
        return false;
    }
    if (!exec("COMMIT"))
        return false;
    m_undo.clear();
    m_savepoints.clear();
    releaseWriteLock();
    return true;
}

void Connection::rollback()
{
    registry::stopAllStepping();
    if (inTransaction())
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_savepoints.clear();
    runUndo(0);
    releaseWriteLock();
    registry::bumpReadGeneration();
}

// A statement prepared once: savepoints come and go with every hooked write.
bool Connection::execPrepared(const QByteArray &sql)
{
    auto *s = prepare(sql);
    if (!s)
        return false;
    StatementScope scope(s);
    const int rc = sqlite3_step(s);
    return rc == SQLITE_DONE || failFromSqlite(rc, m_db);
}

bool Connection::savepoint()
{
    if (!execPrepared(QByteArrayLiteral("SAVEPOINT trev_write")))
        return false;
    m_savepoints.push_back(m_undo.size());
    return true;
}

bool Connection::releaseSavepoint()
{
    if (!execPrepared(QByteArrayLiteral("RELEASE trev_write")))
        return false;
    if (!m_savepoints.empty())
        m_savepoints.pop_back();
    return true;
}

void Connection::rollbackToSavepoint()
{
    registry::stopAllStepping();
    sqlite3_exec(m_db, "ROLLBACK TO trev_write; RELEASE trev_write", nullptr, nullptr, nullptr);
    size_t from = 0;
    if (!m_savepoints.empty()) {
        from = m_savepoints.back();
        m_savepoints.pop_back();
    }
    runUndo(from);
    registry::bumpReadGeneration();
}

void Connection::onRollback(std::function<void()> undo)
{
    if (inTransaction())
        m_undo.push_back(std::move(undo));
}

void Connection::runUndo(size_t from)
{
    // Latest first, so that an older value is the one that stays.
    while (m_undo.size() > from) {
        auto undo = std::move(m_undo.back());
        m_undo.pop_back();
        undo();
    }
}

bool Connection::inTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0 && !m_readSnapshot;
}

bool Connection::beginReadSnapshot()
{
    if (m_readSnapshot)
        return false;
    registry::stopAllStepping();
    if (!sqlite3_get_autocommit(m_db))
        return false;
    m_readSnapshot = stepQuietly(QByteArrayLiteral("BEGIN DEFERRED"));
    if (m_readSnapshot)
        snapshotHolders()[m_path].push_back(this);
    return m_readSnapshot;
}

void Connection::endReadSnapshot()
{
    if (!m_readSnapshot)
        return;
    registry::stopAllStepping(); // else the commit would leave their shared lock held
    m_readSnapshot = false;
    auto &holders = snapshotHolders();
    if (const auto it = holders.find(m_path); it != holders.end()) {
        std::erase(*it, this);
        if (it->empty())
            holders.erase(it);
    }
    // Nothing was written under it: a commit only lets the shared lock go.
    if (!sqlite3_get_autocommit(m_db))
        stepQuietly(QByteArrayLiteral("COMMIT"));
}

// Prepared once, and a failed step keeps no error: a run takes a snapshot for every
// slice of rows.
bool Connection::stepQuietly(const QByteArray &sql)
{
    auto *s = prepare(sql);
    if (!s)
        return false;
    StatementScope scope(s);
    return sqlite3_step(s) == SQLITE_DONE;
}

void Connection::releaseWriteLock()
{
    if (registry::writer(m_path) == this)
        registry::setWriter(m_path, nullptr);
    m_userTransaction = false;
    m_allOrNothing = false;
    m_writeFailed = false;
}

StatementScope::~StatementScope()
{
    if (m_statement)
        sqlite3_reset(m_statement);
}

void Connection::writesFollow()
{
    registry::stopAllStepping();
    auto &holders = snapshotHolders();
    if (holders.isEmpty())
        return;
    const auto it = holders.find(m_path);
    if (it == holders.end())
        return;
    const std::vector<Connection *> readers = *it; // each one takes itself out
    for (auto *reader : readers)
        reader->endReadSnapshot();
}

} // namespace files
