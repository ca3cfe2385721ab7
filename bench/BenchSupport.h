#pragma once

#include "platform/files/view/View.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <sqlite3.h>

namespace bench {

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
