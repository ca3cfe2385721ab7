/*
 * Opens, commits and undoes one transaction over the databases that a set of files lives in.
 * logout() turns the files into distinct connections, begins on each, and only then stores them in
 * the current context's `transaction`. The other functions work on that list and take an empty one
 * to mean that no transaction is open. commitIn() and rollbackIn() are given their context, so
 * that the free functions pass the current one and a Transaction passes the one it began in.
 */
#include "Transaction.h"

#include "Connection.h"
#include "ContextFiles.h"
#include "DataFile.h"
#include "FileErrors.h"
#include "FileName.h"
#include "SqliteErrors.h"

#include <QFileInfo>
#include <algorithm>

namespace files {

bool logout(int lockTimeoutSeconds, const std::vector<DataFile *> &files)
{
    auto &context = ContextFiles::current();
    if (!context.transaction.empty()) {
        setError(TransactionActive);
        return false;
    }
    std::vector<Connection *> connections;
    for (auto *file : files) {
        // A file whose name is blank is resolved from its label instead.
        const auto name = file->name().trimmed();
        const auto where = FileName::resolve(name.isEmpty() ? file->label() : name);
        // Tested before a connection is asked for. Nothing has begun yet, so returning here leaves
        // nothing to undo.
        if (!QFileInfo::exists(where.database)) {
            setError(FileNotFound);
            setErrorFile(file->label());
            return false;
        }
        auto *c = context.connection(where.database, false);
        if (!c)
            return false;
        // Files of one database share a connection, which may begin only once: SQLite refuses a
        // BEGIN inside a transaction. Three files in two databases leave two entries here.
        if (std::find(connections.begin(), connections.end(), c) == connections.end())
            connections.push_back(c);
    }
    // A negative time-out counts as 0, and 2 seconds become 2000 ms. Each connection gets the full
    // time-out, so the waits of several can add up.
    const int timeoutMs = std::max(0, lockTimeoutSeconds) * 1000;
    for (size_t i = 0; i < connections.size(); ++i) {
        if (!connections[i]->begin(timeoutMs)) {
            if (errorCode() == 0)
                setError(FileLocked);
            // Read before the rollbacks below, so that the error reported is the one of the failed
            // begin whatever they set.
            const int code = errorCode();
            for (size_t j = 0; j < i; ++j)
                connections[j]->rollback();
            // These three codes reach the caller unchanged; every other failure to begin is
            // reported as FileLocked.
            const bool kept =
                code == InvalidDataFile || code == FileSystemError || code == DiskFull;
            setError(kept ? code : FileLocked);
            return false;
        }
        connections[i]->setUserTransaction(true);
    }
    // Stored only once every connection has begun, so a failed logout() leaves the context without
    // a transaction.
    context.transaction = connections;
    clearError();
    return true;
}

bool logout(int lockTimeoutSeconds, std::initializer_list<DataFile *> files)
{
    return logout(lockTimeoutSeconds, std::vector<DataFile *>(files));
}

namespace {

bool commitIn(ContextFiles &context)
{
    if (context.transaction.empty()) {
        setError(NoTransaction);
        return false;
    }
    // The list is cleared only after the last commit succeeds. After a failure it is still whole,
    // and a rollback reaches every connection in it.
    for (auto *c : context.transaction)
        if (!c->commit())
            return false; // still open: the caller rolls back
    context.transaction.clear();
    clearError();
    return true;
}

bool rollbackIn(ContextFiles &context)
{
    // False tells the caller that nothing was undone, and the current error then stays as it is.
    if (context.transaction.empty())
        return false;
    for (auto *c : context.transaction)
        c->rollback();
    context.transaction.clear();
    return true;
}

} // namespace

bool commit()
{
    return commitIn(ContextFiles::current());
}

// A rollback asked for succeeds, so the error that led to it is no longer current: a
// warning shown next must not repeat it.
void rollback()
{
    if (rollbackIn(ContextFiles::current()))
        clearError();
}

bool inTransaction()
{
    return !ContextFiles::current().transaction.empty();
}

bool savepoint()
{
    auto &context = ContextFiles::current();
    if (context.transaction.empty()) {
        setError(NoTransaction);
        return false;
    }
    for (size_t i = 0; i < context.transaction.size(); ++i) {
        // All or none: when connection 2 fails, 0 and 1 go back to the savepoints they have just
        // set.
        if (!context.transaction[i]->savepoint()) {
            for (size_t j = 0; j < i; ++j)
                context.transaction[j]->rollbackToSavepoint();
            return false;
        }
    }
    clearError();
    return true;
}

bool releaseSavepoint()
{
    bool ok = true;
    // The call stands before `&& ok` so that a failure does not stop the remaining connections
    // from releasing theirs. With no transaction open the result is true.
    for (auto *c : ContextFiles::current().transaction)
        ok = c->releaseSavepoint() && ok;
    return ok;
}

void rollbackToSavepoint()
{
    for (auto *c : ContextFiles::current().transaction)
        c->rollbackToSavepoint();
}

Transaction::Transaction(std::initializer_list<DataFile *> files, int lockTimeoutSeconds, Undo undo)
    : Transaction(std::vector<DataFile *>(files), lockTimeoutSeconds, undo)
{}

Transaction::Transaction(const std::vector<DataFile *> &files, int lockTimeoutSeconds, Undo undo)
    : m_active(logout(lockTimeoutSeconds, files)), m_context(&ContextFiles::current())
{
    // Only after a successful logout(): one refused with TransactionActive leaves in the context
    // the list of an outer transaction, whose mode must not change.
    if (m_active)
        for (auto *c : m_context->transaction)
            c->setAllOrNothing(undo == AllOrNothing);
}

// Leaving the scope uncommitted undoes the writes but keeps the error that made the
// caller leave, for its warning.
Transaction::~Transaction()
{
    if (m_active)
        rollbackIn(*m_context);
}

bool Transaction::commit()
{
    if (!m_active) {
        setError(NoTransaction);
        return false;
    }
    // On failure m_active stays true, so the destructor still rolls back.
    if (!commitIn(*m_context))
        return false;
    m_active = false;
    return true;
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    if (rollbackIn(*m_context))
        clearError();
    m_active = false;
}

} // namespace files
