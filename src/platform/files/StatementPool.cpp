#include "platform/files/StatementPool.h"

#include <mutex>
#include <sqlite3.h>
#include <unordered_map>
#include <vector>

namespace files::StatementPool {

namespace {

struct Idle
{
    QString sql;
    sqlite3_stmt *statement;
};

struct Pool
{
    std::vector<Idle> idle; // oldest first
    bool functions = false;
};

// Enough for the shapes a window's views use; the oldest goes beyond it.
constexpr size_t idleLimit = 32;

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
    {
        const std::lock_guard lock(poolsMutex);
        const auto it = pools.find(db);
        if (it == pools.end())
            return;
        idle = std::move(it->second.idle);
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
    std::vector<Idle> &idle = it->second.idle;
    for (auto entry = idle.rbegin(); entry != idle.rend(); ++entry)
        if (entry->sql == sql) {
            sqlite3_stmt *statement = entry->statement;
            idle.erase(std::next(entry).base());
            return statement;
        }
    return nullptr;
}

void giveBack(sqlite3_stmt *statement, const QString &sql)
{
    if (!statement)
        return;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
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

bool functionsRegistered(sqlite3 *db)
{
    const std::lock_guard lock(poolsMutex);
    const auto it = pools.find(db);
    return it != pools.end() && it->second.functions;
}

void setFunctionsRegistered(sqlite3 *db)
{
    const std::lock_guard lock(poolsMutex);
    if (const auto it = pools.find(db); it != pools.end())
        it->second.functions = true;
}

} // namespace files::StatementPool
