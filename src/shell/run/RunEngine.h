#pragma once

#include "shell/run/RowSource.h"

#include <algorithm>
#include <functional>

namespace shell::run {

// How a run ended. Completed, Empty and Cancelled never turn into one another: a slice
// that reads nothing new is not a cancel, and a cancel is never a completion.
enum class Outcome
{
    Running,
    Completed, // every row read, or a step that ends the run as at the end
    Empty,     // no row at all
    Cancelled,
    Stopped // a step failed and the run ends at once
};

// What the work on one row asks of the run.
enum class RowStep
{
    Next,
    Finish, // ends as completed after this row
    Stop,   // ends at once
    Hold    // the row is not done: the slice ends here and the next one works on it again
};

// The windowless heart of every report and process: reads rows in slices, counts
// them against a total taken once, and reports the whole per cent when it changes.
class RunEngine
{
public:
    static constexpr int batchSize = 25;

    RunEngine(RowSource &source, qint64 total);

    // Reads the first row; Empty when there is none.
    Outcome start();
    // One slice: for up to the batch size, the step on the current row, then the next row.
    Outcome tick(const std::function<RowStep()> &step);
    // A slice reads until it has taken this much of the total's measure (the exports'
    // 1000 bytes), at least one row; 0 goes back to the rows per slice.
    void setQuota(qint64 quota) { m_quota = std::max<qint64>(quota, 0); }
    // After a confirmed cancel the run goes on one row per slice.
    void slowDown() { m_batch = 1; }
    void cancel();
    // Ends a running run at once (Stopped): a held row given up, a failed slice.
    void stop();
    // Ends the run as Stopped after a slice whose writes were undone, even when that
    // slice read the last row: what it did is gone, so the run did not complete.
    void fail();
    // The last slice ended on a held row.
    bool held() const { return m_held; }

    Outcome outcome() const { return m_outcome; }
    int percent() const { return m_percent; }
    qint64 rowsRead() const { return m_rows; }
    int batch() const { return m_batch; }
    // A read failed with an error other than the end of the rows; the rows ended there.
    bool readFailed() const { return m_readFailed; }
    int readError() const { return m_readError; }
    QString readErrorText() const { return m_readErrorText; }

    // Called with the whole per cent each time it changes.
    std::function<void(int)> percentChanged;

private:
    bool read();

    RowSource &m_source;
    qint64 m_total;
    qint64 m_done = 0;
    qint64 m_rows = 0;
    int m_percent = 0;
    int m_batch = batchSize;
    qint64 m_quota = 0;
    qint64 m_weight = 0; // what the current row counts
    bool m_held = false;
    bool m_readFailed = false;
    int m_readError = 0;
    QString m_readErrorText;
    Outcome m_outcome = Outcome::Running;
};

} // namespace shell::run
