#pragma once

#include <initializer_list>
#include <vector>

namespace files {

class ContextFiles;
class DataFile;

// A transaction of the current context over a set of files (the runtime's LOGOUT,
// COMMIT and ROLLBACK). Files of one folder share one SQLite database, so they are
// one SQLite transaction: BEGIN IMMEDIATE with the lock time-out as busy time-out.
// A lock held by another context of this process fails at once (FileLocked), since
// only this thread could release it.
//
//   files::Transaction tx({&PRODUTO, &MOVENTRA}, 2);
//   if (!tx.active()) { ...files::errorCode()... }
//   ... PRODUTO.put() ... MOVENTRA.add() ...
//   if (!tx.commit()) { ... }   // out of scope uncommitted: rolled back
class Transaction
{
public:
    // What a failed write undoes. EachWrite: the write alone (with its hooks' writes,
    // inside a savepoint of its own). AllOrNothing, for a caller that gives up the whole
    // transaction at any failed write: no savepoint per write, and commit() after a
    // failed write rolls everything back and fails.
    enum Undo
    {
        EachWrite,
        AllOrNothing
    };

    Transaction(std::initializer_list<DataFile *> files, int lockTimeoutSeconds,
                Undo undo = EachWrite);
    Transaction(const std::vector<DataFile *> &files, int lockTimeoutSeconds,
                Undo undo = EachWrite);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool active() const { return m_active; }
    bool commit();
    void rollback();

private:
    bool m_active = false;
    ContextFiles *m_context; // the context that began it, whichever is current at the end
};

// The same as free functions on the current context; logout() fails with
// TransactionActive when one is already open.
bool logout(int lockTimeoutSeconds, std::initializer_list<DataFile *> files);
bool logout(int lockTimeoutSeconds, const std::vector<DataFile *> &files);
bool commit();
// A rollback that undid a transaction clears the current error; a Transaction left
// uncommitted rolls back and keeps it.
void rollback();
bool inTransaction();

// A savepoint in every connection of the context's open transaction, for a routine that
// works inside a caller's transaction and must undo only its own writes on failure.
// savepoint() fails with NoTransaction when none is open.
bool savepoint();
bool releaseSavepoint();
void rollbackToSavepoint();

} // namespace files
