#pragma once

#include "platform/files/ProvenLayouts.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace files {

// SQLite's process-wide settings, before its first use (later they cannot change).
// Every connection's opening calls it; a program that uses SQLite before any connection
// calls it first.
void configureSqlite();

// One context's connection to one folder's database: pragmas, the NOCASE collation,
// a busy handler that never sleeps on a lock held by this same process, cached
// prepared statements and the transaction state.
class Connection
{
public:
    static constexpr int defaultLockTimeoutMs = 5000;

    // nullptr (with the error state set) when the database cannot be opened.
    static std::unique_ptr<Connection> open(const QString &databasePath, bool create);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    sqlite3 *db() const { return m_db; }
    const QString &path() const { return m_path; }

    // A cached prepared statement, reset and ready; nullptr (error set) when it fails.
    sqlite3_stmt *prepare(const QByteArray &sql);
    bool exec(const char *sql); // error state set on failure

    // BEGIN IMMEDIATE, waiting up to `timeoutMs` for other processes' locks.
    bool begin(int timeoutMs);
    bool commit();
    void rollback();
    // A write transaction (or savepoint) is open; a read snapshot alone does not count.
    bool inTransaction() const;

    // One read transaction over many reads: the database is locked and checked for
    // changes once instead of at every statement. Begun only outside any transaction;
    // ended before anything is written to the database by this process (begin(),
    // exec(), a write: writesFollow()), whichever context writes. False when none was
    // begun: one is held already (its holder ends it), or a transaction is open.
    bool beginReadSnapshot();
    void endReadSnapshot();
    // Ends every read snapshot of this process on this database and resets the
    // statements readers left stepped (registry::keepStepping): a commit waits for
    // shared locks, and only this thread could let them go.
    void writesFollow();

    // A savepoint inside the open transaction; rolling back to it also runs the undo
    // actions registered since, releasing it keeps them for the outer transaction.
    bool savepoint();
    bool releaseSavepoint();
    void rollbackToSavepoint();

    // Run when the transaction that is open now (or the savepoint around it) rolls
    // back, dropped on commit: puts in-memory state back to what the data says again.
    // Does nothing outside a transaction.
    void onRollback(std::function<void()> undo);
    bool userTransaction() const { return m_userTransaction; }
    void setUserTransaction(bool on) { m_userTransaction = on; }

    // A transaction undone whole whenever one of its writes fails (the caller's promise,
    // Transaction::AllOrNothing): outside any savepoint a write with hooks needs none of
    // its own, and after such a write failed, commit() rolls back and refuses.
    bool allOrNothing() const { return m_allOrNothing && m_savepoints.empty(); }
    void setAllOrNothing(bool on) { m_allOrNothing = on; }
    void writeFailed() { m_writeFailed = true; }

    void setLockTimeout(int ms) { m_lockTimeoutMs = ms; }

    // The database's schema version as it stands (inside a transaction, as the
    // transaction sees it); -1 when it cannot be read.
    int schemaVersion();
    ProvenLayouts &provenLayouts() { return m_provenLayouts; }

private:
    Connection(sqlite3 *db, QString path);
    static int busyHandler(void *self, int count);
    void releaseWriteLock();
    void runUndo(size_t from);
    bool execPrepared(const QByteArray &sql);
    bool stepQuietly(const QByteArray &sql);

    sqlite3 *m_db;
    QString m_path;
    QHash<QByteArray, sqlite3_stmt *> m_statements;
    // The same statements by the address of a text that held it: a schema's SQL comes
    // back as the same text, found without hashing its every byte. Each entry holds its
    // text, so that no other text takes the address while it is there.
    struct KnownText
    {
        QByteArray sql;
        sqlite3_stmt *statement;
    };
    QHash<const char *, KnownText> m_byAddress;
    int m_lockTimeoutMs = defaultLockTimeoutMs;
    std::chrono::steady_clock::time_point m_busySince;
    bool m_userTransaction = false;
    bool m_allOrNothing = false;
    bool m_writeFailed = false;
    bool m_readSnapshot = false;
    std::vector<std::function<void()>> m_undo;
    std::vector<size_t> m_savepoints; // m_undo's size when each open savepoint began
    ProvenLayouts m_provenLayouts;
};

// Resets its statement when it goes out of scope: no statement stays stepped after a
// call, so an idle context never holds a read lock.
class StatementScope
{
public:
    explicit StatementScope(sqlite3_stmt *statement) : m_statement(statement) {}
    ~StatementScope();
    StatementScope(const StatementScope &) = delete;
    StatementScope &operator=(const StatementScope &) = delete;

private:
    sqlite3_stmt *m_statement;
};

} // namespace files
