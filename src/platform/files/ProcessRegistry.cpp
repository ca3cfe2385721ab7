#include "ProcessRegistry.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QHash>
#include <unordered_map>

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

uint64_t g_generation = 1;
uint64_t g_turns = 0;
QAbstractEventDispatcher *g_watched = nullptr;

// Rows read ahead stay valid only within one turn of the event loop: another context,
// or a timer tick, must see what other stations committed meanwhile.
void watchEventLoop()
{
    auto *dispatcher =
        QCoreApplication::instance() ? QAbstractEventDispatcher::instance() : nullptr;
    if (!dispatcher || dispatcher == g_watched)
        return;
    g_watched = dispatcher;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [] {
        ++g_generation;
        ++g_turns;
    });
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
    return &tableWriteCounts()[database + u'|' + table.toUpper()];
}

void bumpReadGeneration()
{
    ++g_generation;
}

} // namespace files::registry
