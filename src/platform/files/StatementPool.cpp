/*
 * Keeps idle prepared statements and shapes for each open connection, under a text key. Lending
 * moves an entry out of its list, so it has one holder at a time; giving back appends it and drops
 * the oldest when the list is full. connectionOpened() must come first: for an unknown connection
 * lending yields null and what is given back is destroyed. One mutex guards the pools, and dropped
 * entries are destroyed after it is released.
 */
#include "platform/files/StatementPool.h"

#include <mutex>
#include <sqlite3.h>
#include <unordered_map>
#include <vector>

namespace files::StatementPool {

namespace {

struct Idle
{
    QString key; // the statement's text
    sqlite3_stmt *statement = nullptr;
};

struct IdleShape
{
    QString key;
    std::unique_ptr<PooledShape> shape;
};

struct Pool
{
    std::vector<Idle> idle;        // oldest first
    std::vector<IdleShape> shapes; // oldest first
    bool functions = false;
};

// Enough for the shapes a window's views use; the oldest goes beyond it.
constexpr size_t idleLimit = 32;

// The newest idle entry of this key, taken out of the list.
template <class Entry> bool takeNewest(std::vector<Entry> &idle, const QString &key, Entry &taken)
{
    for (auto entry = idle.rbegin(); entry != idle.rend(); ++entry)
        if (entry->key == key) {
            taken = std::move(*entry);
            // A reverse iterator's base() lies one past its element, so the base() of the next one
            // points at the entry itself.
            idle.erase(std::next(entry).base());
            return true;
        }
    return false;
}

std::mutex poolsMutex;
std::unordered_map<sqlite3 *, Pool> pools; // of the open connections only

} // namespace

void connectionOpened(sqlite3 *db)
{
    const std::lock_guard lock(poolsMutex);
    pools[db] = Pool{};
}

void connectionClosing(sqlite3 *db)
{
    std::vector<Idle> idle;
    std::vector<IdleShape> shapes; // dropped outside the lock
    {
        const std::lock_guard lock(poolsMutex);
        const auto it = pools.find(db);
        if (it == pools.end())
            return;
        idle = std::move(it->second.idle);
        shapes = std::move(it->second.shapes);
        pools.erase(it);
    }
    for (const Idle &entry : idle)
        sqlite3_finalize(entry.statement);
}

sqlite3_stmt *lend(sqlite3 *db, const QString &sql)
{
    const std::lock_guard lock(poolsMutex);
    const auto it = pools.find(db);
    if (it == pools.end())
        return nullptr;
    // Its statement stays null when no idle one has this text, so the caller gets the same answer
    // as for an unknown connection.
    Idle taken;
    takeNewest(it->second.idle, sql, taken);
    return taken.statement;
}

void giveBack(sqlite3_stmt *statement, const QString &sql)
{
    if (!statement)
        return;
    // Bindings survive a reset, so they are cleared separately: the next borrower must not run
    // with old values.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // Finalized below unless a pool takes it. With room in the list, dropped becomes null, which
    // sqlite3_finalize() ignores; with 32 idle it becomes the oldest, and the list stays at 32.
    sqlite3_stmt *dropped = statement;
    {
        const std::lock_guard lock(poolsMutex);
        const auto it = pools.find(sqlite3_db_handle(statement));
        if (it != pools.end()) {
            std::vector<Idle> &idle = it->second.idle;
            dropped = nullptr;
            if (idle.size() >= idleLimit) {
                dropped = idle.front().statement;
                idle.erase(idle.begin());
            }
            idle.push_back({sql, statement});
        }
    }
    sqlite3_finalize(dropped); // a closed connection's, or the oldest idle
}

std::unique_ptr<PooledShape> lendShape(sqlite3 *db, const QString &key)
{
    const std::lock_guard lock(poolsMutex);
    const auto it = pools.find(db);
    if (it == pools.end())
        return nullptr;
    IdleShape taken;
    takeNewest(it->second.shapes, key, taken);
    return std::move(taken.shape);
}

void giveBackShape(sqlite3 *db, const QString &key, std::unique_ptr<PooledShape> shape)
{
    std::unique_ptr<PooledShape> dropped = std::move(shape); // destroyed after the lock
    const std::lock_guard lock(poolsMutex);
    const auto it = pools.find(db);
    // On this return dropped still owns the shape, if there is one, and destroys it.
    if (it == pools.end() || !dropped)
        return;
    std::vector<IdleShape> &shapes = it->second.shapes;
    std::unique_ptr<PooledShape> kept = std::move(dropped);
    if (shapes.size() >= idleLimit) {
        // Now free again, dropped takes the oldest shape, so that destructor too runs once the
        // mutex is released.
        dropped = std::move(shapes.front().shape);
        shapes.erase(shapes.begin());
    }
    shapes.push_back({key, std::move(kept)});
}

bool functionsRegistered(sqlite3 *db)
{
    const std::lock_guard lock(poolsMutex);
    const auto it = pools.find(db);
    return it != pools.end() && it->second.functions;
}

void setFunctionsRegistered(sqlite3 *db)
{
    const std::lock_guard lock(poolsMutex);
    // Looked up with find() because the index operator would create a pool for a connection that
    // was not registered or is already closing.
    if (const auto it = pools.find(db); it != pools.end())
        it->second.functions = true;
}

} // namespace files::StatementPool
