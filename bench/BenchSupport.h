#pragma once

#include "platform/files/DataFile.h"
#include "platform/files/view/View.h"
#include "platform/rt/Context.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <benchmark/benchmark.h>
#include <functional>
#include <sqlite3.h>
#include <vector>

namespace bench {

// Names the files into `folder` and, unless a finished copy is there (or
// TREV_BENCH_FRESH is set), creates them anew and lets `fill` write the data.
// Large fixtures take minutes to write, so they are kept between runs.
inline void prepareDataFolder(const QString &folder,
                              const std::vector<files::DataFile *> &dataFiles,
                              const std::function<void()> &fill)
{
    for (auto *file : dataFiles)
        file->setName(folder + u'/' + file->label());
    const QString ready = folder + QStringLiteral("/ready");
    if (QFile::exists(ready) && !qEnvironmentVariableIsSet("TREV_BENCH_FRESH"))
        return;
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    {
        rt::Context setup;
        rt::ContextScope in(setup);
        for (auto *file : dataFiles) {
            file->create();
            file->open();
        }
        fill();
        for (auto *file : dataFiles)
            file->close();
    }
    QFile marker(ready);
    marker.open(QIODevice::WriteOnly);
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

// Runs the benchmarks, then `closeFiles` before the process-wide registries go away.
inline int runBenchmarks(int argc, char **argv, const std::function<void()> &closeFiles = {})
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (closeFiles)
        closeFiles();
    return 0;
}

} // namespace bench
