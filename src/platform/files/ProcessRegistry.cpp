/*
 * Holds the process-wide state through which connections learn of each other: who is writing to a
 * database, how often a table is open, which statements are still stepped, and the counters that
 * date rows read ahead. Asking for a generation or a turn count also hooks the current event
 * dispatcher, whose wake-ups advance both counters and reset the stepped statements. Nothing here
 * takes a lock, so it must stay on one thread.
 */
#include "ProcessRegistry.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QHash>
#include <algorithm>
#include <sqlite3.h>
#include <unordered_map>
#include <vector>

namespace files::registry {

namespace {

QHash<QString, Connection *> &writers()
{
    static auto *map = new QHash<QString, Connection *>; // outlives every context
    return *map;
}

QHash<QString, OpenCount> &openCounts()
{
    static auto *map = new QHash<QString, OpenCount>; // outlives every context
    return *map;
}

std::unordered_map<QString, uint64_t> &tableWriteCounts()
{
    static auto *map = new std::unordered_map<QString, uint64_t>; // stable elements
    return *map;
}

std::vector<sqlite3_stmt *> &stepping()
{
    static auto *list = new std::vector<sqlite3_stmt *>; // outlives every context
    return *list;
}

uint64_t g_generation = 1;
uint64_t g_turns = 0;
QAbstractEventDispatcher *g_watched = nullptr;

// Rows read ahead stay valid only within one turn of the event loop: another context,
// or a timer tick, must see what other stations committed meanwhile.
void watchEventLoop()
{
    auto *dispatcher =
        QCoreApplication::instance() ? QAbstractEventDispatcher::instance() : nullptr;
    // Each dispatcher is hooked once: without this test every call would add another pair of
    // handlers, and a single wake-up would count several turns.
    if (!dispatcher || dispatcher == g_watched)
        return;
    g_watched = dispatcher;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [] {
        ++g_generation;
        ++g_turns;
        stopAllStepping();
    });
    // Before it sleeps too: an idle program holds no lock.
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock,
                     [] { stopAllStepping(); });
}

} // namespace

Connection *writer(const QString &database)
{
    return writers().value(database, nullptr);
}

void setWriter(const QString &database, Connection *connection)
{
    if (connection)
        writers().insert(database, connection);
    else
        writers().remove(database);
}

OpenCount &opens(const QString &database, const QString &table)
{
    // Upper-casing lets spellings of a table that differ only in case share one count, while the
    // database text must match exactly. Use the reference at once: a later insertion can move
    // QHash entries.
    return openCounts()[database + u'|' + table.toUpper()];
}

uint64_t readGeneration()
{
    watchEventLoop();
    return g_generation;
}

uint64_t eventLoopTurns()
{
    watchEventLoop();
    return g_turns;
}

uint64_t *tableWrites(const QString &database, const QString &table)
{
    // The first request creates the counter at 0. The pointer may be kept, since unordered_map
    // does not move its elements when it grows and nothing here erases them.
    return &tableWriteCounts()[database + u'|' + table.toUpper()];
}

void bumpReadGeneration()
{
    ++g_generation;
}

void keepStepping(sqlite3_stmt *statement)
{
    if (!stillStepping(statement))
        stepping().push_back(statement);
}

bool stillStepping(sqlite3_stmt *statement)
{
    const auto &list = stepping();
    return statement && std::find(list.begin(), list.end(), statement) != list.end();
}

void stopStepping(sqlite3_stmt *statement)
{
    auto &list = stepping();
    const auto it = std::find(list.begin(), list.end(), statement);
    if (it == list.end())
        return;
    list.erase(it);
    sqlite3_reset(statement);
}

void stopAllStepping()
{
    auto &list = stepping();
    if (list.empty())
        return;
    const std::vector<sqlite3_stmt *> stopped = std::move(list);
    // Emptied before the first reset, so each statement already counts as stopped while the others
    // are being reset.
    list.clear();
    for (sqlite3_stmt *statement : stopped)
        sqlite3_reset(statement);
}

} // namespace files::registry
