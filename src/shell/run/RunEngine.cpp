/*
 * Keeps a run one row ahead: start() reads the first row, and tick() works on the row already read
 * before fetching the next. So start() must come before the first tick(). Once the outcome leaves
 * Running no more rows are read, and only fail() can still change it, from Completed to Stopped.
 */
#include "shell/run/RunEngine.h"

#include "platform/files/ReadSnapshot.h"

#include <algorithm>

namespace shell::run {

RunEngine::RunEngine(RowSource &source, qint64 total)
    : m_source(source), m_total(std::max<qint64>(total, 0))
{}

bool RunEngine::read()
{
    switch (m_source.next()) {
    case RowSource::Read::End:
        return false;
    // Ends the rows just as End does, so the outcome becomes Empty or Completed; only readFailed()
    // tells the difference.
    case RowSource::Read::Error:
        m_readFailed = true;
        m_readError = m_source.errorCode();
        m_readErrorText = m_source.errorText();
        return false;
    case RowSource::Read::Row:
        break;
    }
    ++m_rows;
    m_weight = m_source.weight();
    m_done += m_weight;
    // More read than counted (entries added by another station since the count, a
    // join) is all of it: a count of 0 shows 100 at the first row, without dividing.
    if (m_percent < 100) {
        const int now = m_total > 0 ? int(std::min<qint64>(100, m_done * 100 / m_total)) : 100;
        if (now != m_percent) {
            m_percent = now;
            if (percentChanged)
                percentChanged(m_percent);
        }
    }
    return true;
}

Outcome RunEngine::start()
{
    if (m_outcome == Outcome::Running && !read())
        m_outcome = Outcome::Empty;
    return m_outcome;
}

Outcome RunEngine::tick(const std::function<RowStep()> &step)
{
    m_held = false;
    // A slice's reads share one read transaction; no event loop turns until it ends.
    const files::ReadSnapshot snapshot;
    // slowDown() changes the batch, which also switches the quota off.
    const bool paced = m_quota > 0 && m_batch == batchSize;
    qint64 taken = 0;
    for (int i = 0; m_outcome == Outcome::Running && (paced ? taken < m_quota : i < m_batch); ++i) {
        // Counted before the step: with a quota of 1000, rows of 400 give a slice of three. A
        // weight of 0 counts as 1, so the quota is still reached.
        taken += std::max<qint64>(m_weight, 1);
        switch (step()) {
        case RowStep::Stop:
            m_outcome = Outcome::Stopped;
            return m_outcome;
        case RowStep::Finish:
            m_outcome = Outcome::Completed;
            return m_outcome;
        // Returns before read(), so the row stays current and is not counted twice.
        case RowStep::Hold:
            m_held = true;
            return m_outcome;
        case RowStep::Next:
            break;
        }
        if (!read())
            m_outcome = Outcome::Completed;
    }
    return m_outcome;
}

void RunEngine::stop()
{
    if (m_outcome == Outcome::Running)
        m_outcome = Outcome::Stopped;
}

void RunEngine::fail()
{
    // Completed is included because tick() sets it on the last read, before the caller commits the
    // slice.
    if (m_outcome == Outcome::Running || m_outcome == Outcome::Completed)
        m_outcome = Outcome::Stopped;
}

void RunEngine::cancel()
{
    if (m_outcome == Outcome::Running)
        m_outcome = Outcome::Cancelled;
}

} // namespace shell::run
