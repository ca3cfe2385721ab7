#pragma once

#include "platform/files/Connection.h"
#include "platform/files/CreateRoots.h"
#include "platform/files/DataFile.h"
#include "platform/files/FileErrors.h"
#include "platform/files/NoCaseCollation.h"
#include "platform/files/view/View.h"
#include "platform/rt/Context.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace bench {

// Every benchmark makes its data under the temporary folder (TMPDIR): the engine may
// create files there for the whole process.
inline const bool temporaryFolderIsARoot = [] {
    files::CreateRoots::add(QDir::tempPath());
    return true;
}();

// A smoke run (TREV_BENCH_SMOKE set; the tests run every benchmark so, SmokeRun.cmake):
// the smallest data that still shows the benchmark works, once.
inline bool smokeRun()
{
    return qEnvironmentVariableIsSet("TREV_BENCH_SMOKE");
}

// `full` for a measurement, `smoke` for a smoke run.
inline int sized(int full, int smoke)
{
    return smokeRun() ? smoke : full;
}

// The sizes a benchmark measures, or the smoke size alone.
inline void sizes(benchmark::internal::Benchmark *b, std::initializer_list<int64_t> full,
                  int64_t smoke)
{
    if (smokeRun()) {
        b->Arg(smoke);
        return;
    }
    for (const int64_t size : full)
        b->Arg(size);
}

// Raw statements of the comparisons: any failure ends the benchmark.
inline void exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK)
        qFatal("%s: %s", sql, error);
}

inline sqlite3_stmt *prepared(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
        qFatal("%s: %s", sql, sqlite3_errmsg(db));
    return s;
}

inline sqlite3_stmt *prepared(sqlite3 *db, const QByteArray &sql)
{
    return prepared(db, sql.constData());
}

// The data folder of a benchmark's size under the temporary folder: `name`_`items`.
inline QString sizedDataFolder(const QString &name, int64_t items)
{
    return QDir::tempPath() + u'/' + name + u'_' + QString::number(items);
}

inline void nameDataFiles(const QString &folder, const std::vector<files::DataFile *> &dataFiles)
{
    for (auto *file : dataFiles)
        file->setName(folder + u'/' + file->label());
}

// A plain connection to a database file, with the program's NOCASE collation and
// `pragmas` run on it. Any failure ends the benchmark.
inline sqlite3 *openRawDatabase(const QString &path, const char *pragmas = nullptr)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(qPrintable(path), &db) != SQLITE_OK)
        qFatal("%s: %s", qPrintable(path), sqlite3_errmsg(db));
    files::registerNoCaseCollation(db);
    if (pragmas)
        exec(db, pragmas);
    return db;
}

// The folder's own database, as openRawDatabase.
inline sqlite3 *openFolderDatabase(const QString &folder, const char *pragmas = nullptr)
{
    return openRawDatabase(folder + QStringLiteral("/trevolandime.db3"), pragmas);
}

// Names the files into `folder` and, unless a finished copy is there (or
// TREV_BENCH_FRESH is set), creates them anew and lets `fill` write the data, then
// `finish` work on it once the files are closed. Large fixtures take minutes to write,
// so they are kept between runs.
// Every page written so far on the disk, before anything is timed: otherwise the first
// commit that waits for the disk (either side's) also writes back what the setup left.
inline void settleWrites()
{
    ::sync();
}

inline void prepareDataFolder(const QString &folder,
                              const std::vector<files::DataFile *> &dataFiles,
                              const std::function<void()> &fill,
                              const std::function<void()> &finish = {})
{
    // The engine makes files only in registered folders; the bench's stays one for the
    // whole process.
    files::CreateRoots::add(folder);
    nameDataFiles(folder, dataFiles);
    const QString ready = folder + QStringLiteral("/ready");
    if (QFile::exists(ready) && !qEnvironmentVariableIsSet("TREV_BENCH_FRESH"))
        return;
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    {
        rt::Context setup;
        rt::ContextScope in(setup);
        for (auto *file : dataFiles) {
            if (!file->create() || !file->open())
                qFatal("bench: %s not made: %s", qPrintable(file->label()),
                       qPrintable(files::error()));
        }
        fill();
        for (auto *file : dataFiles)
            file->close();
    }
    if (finish)
        finish();
    QFile marker(ready);
    marker.open(QIODevice::WriteOnly);
    settleWrites();
}

// Steps a statement to its end, reading every column of every row as a caller
// would; returns the rows. The statement is finalized.
inline int readEveryColumn(sqlite3_stmt *statement)
{
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(statement); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
        ++rows;
    }
    sqlite3_finalize(statement);
    return rows;
}

// Opens the view and reads it to its end with NEXT; the rows go to the "rows" counter.
inline void readEveryRecord(benchmark::State &state, files::View &view)
{
    if (!view.open())
        state.SkipWithError("open failed");
    int rows = 0;
    while (view.next())
        ++rows;
    state.counters["rows"] = rows;
}

// The process's peak resident memory so far, in megabytes (the "peak_MB" counters).
inline double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

inline void stepOnce(sqlite3_stmt *s)
{
    sqlite3_step(s);
    sqlite3_reset(s);
}

// A text column of the current row.
inline const char *columnText(sqlite3_stmt *s, int column)
{
    return reinterpret_cast<const char *>(sqlite3_column_text(s, column));
}

// Counts a row written to a work database inside BEGIN IMMEDIATE: every thousand, a
// commit and a new transaction.
inline void writtenInBatches(sqlite3 *db, int &pending)
{
    if (++pending < 1000)
        return;
    exec(db, "COMMIT; BEGIN IMMEDIATE");
    pending = 0;
}

// Each row of `documents` with its item rows: `items` takes the document's first
// `keyColumns` columns as ?1.. and `each()` runs on every item row, both statements on
// their current rows.
template <class Each>
void forEachDocumentItem(sqlite3_stmt *documents, sqlite3_stmt *items, int keyColumns, Each &&each)
{
    while (sqlite3_step(documents) == SQLITE_ROW) {
        for (int c = 0; c < keyColumns; ++c)
            sqlite3_bind_value(items, c + 1, sqlite3_column_value(documents, c));
        while (sqlite3_step(items) == SQLITE_ROW)
            each();
        sqlite3_reset(items);
    }
}

// With TREV_BENCH_PLANS set, the statement and its EXPLAIN QUERY PLAN on stderr.
inline void printQueryPlan(sqlite3 *db, sqlite3_stmt *statement, const QByteArray &heading = {})
{
    if (!qEnvironmentVariableIsSet("TREV_BENCH_PLANS"))
        return;
    fprintf(stderr, "%s%s\n", heading.constData(), sqlite3_sql(statement));
    sqlite3_stmt *plan = nullptr;
    const QByteArray sql = QByteArray("EXPLAIN QUERY PLAN ") + sqlite3_sql(statement);
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &plan, nullptr) != SQLITE_OK)
        return;
    while (sqlite3_step(plan) == SQLITE_ROW)
        fprintf(stderr, "    %s\n", reinterpret_cast<const char *>(sqlite3_column_text(plan, 3)));
    sqlite3_finalize(plan);
}

// A record image as the audit trail keeps it (zlib, level 9), one deflate state reused.
inline QByteArray compressedImage(const QByteArray &image)
{
    static z_stream stream = [] {
        z_stream z{};
        deflateInit(&z, 9);
        return z;
    }();
    deflateReset(&stream);
    QByteArray packed(int(deflateBound(&stream, uLong(image.size()))), Qt::Uninitialized);
    stream.next_in = const_cast<Bytef *>(reinterpret_cast<const Bytef *>(image.constData()));
    stream.avail_in = uInt(image.size());
    stream.next_out = reinterpret_cast<Bytef *>(packed.data());
    stream.avail_out = uInt(packed.size());
    deflate(&stream, Z_FINISH);
    packed.truncate(qsizetype(stream.total_out));
    return packed;
}

// The rows a case left, in its JSON output as its label "digest:<hex>": pair.sh fails a
// pair whose two sides' digests differ, each side running in a process of its own.
inline void reportDigest(benchmark::State &state, const QByteArray &digest)
{
    state.SetLabel("digest:" + digest.toStdString());
}

// Runs the benchmarks, then `closeFiles` before the process-wide registries go away.
inline int runBenchmarks(int argc, char **argv, const std::function<void()> &closeFiles = {})
{
    // As the program runs it: the fixtures' own SQLite use comes first here.
    files::configureSqlite();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (closeFiles)
        closeFiles();
    return 0;
}

} // namespace bench
