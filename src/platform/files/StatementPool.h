#pragma once

#include <QString>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace files::StatementPool {

// The views' statements stay prepared between views of the same shape on one
// connection: opening a view then costs no SQL compilation. Idle statements are reset
// (no read lock held) and go when their connection closes.

void connectionOpened(sqlite3 *db);
// Finalizes the connection's idle statements; one still lent is finalized when given back.
void connectionClosing(sqlite3 *db);

// An idle statement of this text on this connection, reset; nullptr when there is none.
sqlite3_stmt *lend(sqlite3 *db, const QString &sql);
// Resets the statement and keeps it for the next view, or finalizes it.
void giveBack(sqlite3_stmt *statement, const QString &sql);

// What a view works out from its filter and order, kept like the statements: a view
// of the same shape on the same connection takes it instead of parsing again.
struct PooledShape
{
    virtual ~PooledShape() = default;
};
std::unique_ptr<PooledShape> lendShape(sqlite3 *db, const QString &key);
void giveBackShape(sqlite3 *db, const QString &key, std::unique_ptr<PooledShape> shape);

// Whether the filter functions were seen on this connection (a pooled one only).
bool functionsRegistered(sqlite3 *db);
void setFunctionsRegistered(sqlite3 *db);

} // namespace files::StatementPool
