#pragma once

#include <QString>
#include <cstdint>

struct sqlite3_stmt;

namespace files {

class Connection;

// What the connections of this one process must know about each other (all contexts
// live on one thread, so a lock held by one context can only be released by it).
namespace registry {

// The connection that holds a write transaction on a database, or nullptr.
Connection *writer(const QString &database);
void setWriter(const QString &database, Connection *connection); // nullptr clears

// Open instances of a table, to refuse exclusive opens and removals of files in use.
struct OpenCount
{
    int shared = 0;
    int exclusive = 0;
};
OpenCount &opens(const QString &database, const QString &table);

// Changes whenever this process may have changed data, began a transaction or let the
// event loop run: rows read ahead are served only while it stays the same.
uint64_t readGeneration();
void bumpReadGeneration();
// Writes of this process to one table (any context), so that rows of other tables read
// ahead stay valid across them: the counter lives as long as the process.
uint64_t *tableWrites(const QString &database, const QString &table);
// Rows of a table read ahead are served only while this stays the same: it changes with
// readGeneration() and with every write to the table.
inline uint64_t readGeneration(const uint64_t *tableWrites)
{
    return readGeneration() + (tableWrites ? *tableWrites : 0);
}
// Changes only when the event loop runs: other stations may have committed meanwhile.
uint64_t eventLoopTurns();

// Statements a reader leaves stepped between its calls, to read on without a new query
// while nothing can have changed what they read. Every one is reset before this process
// writes or begins, commits or rolls back a transaction or a read snapshot (any context,
// any database), and before the event loop waits or turns: no lock outlives the turn,
// and no write waits for a shared lock only this thread could let go.
void keepStepping(sqlite3_stmt *statement);
// Still stepped as its reader left it (not reset since).
bool stillStepping(sqlite3_stmt *statement);
// Resets it now when it is still stepped.
void stopStepping(sqlite3_stmt *statement);
void stopAllStepping();

} // namespace registry
} // namespace files
