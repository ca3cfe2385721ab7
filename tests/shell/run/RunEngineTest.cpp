#include "shell/run/RunEngine.h"

#include <gtest/gtest.h>

#include <vector>

using shell::run::Outcome;
using shell::run::RowSource;
using shell::run::RowStep;
using shell::run::RunEngine;

namespace {

// Rows 1..count, with a read error after `failAfter` rows when set.
class CountingRows : public RowSource
{
public:
    explicit CountingRows(int count, int failAfter = -1) : m_count(count), m_failAfter(failAfter) {}
    Read next() override
    {
        if (m_read == m_failAfter)
            return Read::Error;
        if (m_read == m_count)
            return Read::End;
        ++m_read;
        return Read::Row;
    }
    int errorCode() const override { return 5; }
    int current() const { return m_read; }

private:
    int m_count;
    int m_failAfter;
    int m_read = 0;
};

std::vector<int> percentsOf(int rows, qint64 total)
{
    CountingRows source(rows);
    RunEngine engine(source, total);
    std::vector<int> seen;
    engine.percentChanged = [&](int p) { seen.push_back(p); };
    engine.start();
    while (engine.tick([] { return RowStep::Next; }) == Outcome::Running) {
    }
    EXPECT_EQ(engine.outcome(), Outcome::Completed);
    return seen;
}

} // namespace

// The per cent is counted against the whole file and told only when it changes.
TEST(RunEngineTest, PercentChangesOnlyOnWholeSteps)
{
    struct PercentCase
    {
        int rows;
        qint64 total;
        std::vector<int> expected;
    };
    const PercentCase cases[] = {
        {4, 4, {25, 50, 75, 100}},
        {8, 4, {25, 50, 75, 100}}, // a join: 100 early, and it stays
        {2, 8, {12, 25}},          // a narrow selection ends low
        {3, 0, {100}},             // none counted, some read: all of it, no division
        {3, 400, {}},              // below one whole per cent
    };
    for (const PercentCase &c : cases)
        EXPECT_EQ(percentsOf(c.rows, c.total), c.expected) << c.rows << " of " << c.total;
}

TEST(RunEngineTest, SlicesAreBatchesOfTwentyFiveThenOneAfterSlowDown)
{
    CountingRows source(100);
    RunEngine engine(source, 100);
    int steps = 0;
    auto step = [&] {
        ++steps;
        return RowStep::Next;
    };
    ASSERT_EQ(engine.start(), Outcome::Running);
    engine.tick(step);
    EXPECT_EQ(steps, 25);
    engine.slowDown();
    engine.tick(step);
    EXPECT_EQ(steps, 26);
    EXPECT_EQ(source.current(), 27); // the row after each step is read ahead
}

TEST(RunEngineTest, OutcomesStayApart)
{
    CountingRows none(0);
    RunEngine empty(none, 10);
    EXPECT_EQ(empty.start(), Outcome::Empty);
    EXPECT_EQ(empty.tick([] { return RowStep::Next; }), Outcome::Empty);
    empty.cancel();
    EXPECT_EQ(empty.outcome(), Outcome::Empty);

    CountingRows some(3);
    RunEngine done(some, 3);
    done.start();
    EXPECT_EQ(done.tick([] { return RowStep::Next; }), Outcome::Completed);
    done.cancel(); // a late Esc does not undo a completed run
    EXPECT_EQ(done.outcome(), Outcome::Completed);

    CountingRows many(100);
    RunEngine cancelled(many, 100);
    cancelled.start();
    cancelled.cancel();
    int steps = 0;
    cancelled.tick([&] {
        ++steps;
        return RowStep::Next;
    });
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(cancelled.outcome(), Outcome::Cancelled);
}

TEST(RunEngineTest, StepsEndTheRunAsTheyAsk)
{
    struct StepCase
    {
        RowStep failing;
        Outcome expected;
    };
    for (const StepCase &c : {StepCase{RowStep::Finish, Outcome::Completed},
                              StepCase{RowStep::Stop, Outcome::Stopped}}) {
        CountingRows source(100);
        RunEngine engine(source, 100);
        engine.start();
        int steps = 0;
        const Outcome outcome =
            engine.tick([&] { return ++steps == 3 ? c.failing : RowStep::Next; });
        EXPECT_EQ(outcome, c.expected);
        EXPECT_EQ(steps, 3);
    }
}

TEST(RunEngineTest, ReadErrorEndsTheRowsAsAtTheEnd)
{
    CountingRows failsLater(100, 30);
    RunEngine later(failsLater, 100);
    later.start();
    later.tick([] { return RowStep::Next; });
    EXPECT_EQ(later.tick([] { return RowStep::Next; }), Outcome::Completed);
    EXPECT_TRUE(later.readFailed());
    EXPECT_EQ(later.readError(), 5);
    EXPECT_EQ(later.rowsRead(), 30);

    CountingRows failsFirst(100, 0);
    RunEngine first(failsFirst, 100);
    EXPECT_EQ(first.start(), Outcome::Empty);
    EXPECT_TRUE(first.readFailed());
}

namespace {

// Rows of one size each, counted by their bytes.
class SizedRows : public CountingRows
{
public:
    SizedRows(int count, qint64 size) : CountingRows(count), m_size(size) {}
    qint64 weight() override { return m_size; }

private:
    qint64 m_size;
};

} // namespace

// A byte quota paces the slices by what the rows weigh: a large record a tick, many
// small ones; a confirmed cancel still goes one row at a time.
TEST(RunEngineTest, ByteQuotaPacesSlicesByWeight)
{
    struct QuotaCase
    {
        qint64 size;
        int firstSlice;
    };
    for (const QuotaCase &c : {QuotaCase{1113, 1}, QuotaCase{44, 23}, QuotaCase{1000, 1},
                               QuotaCase{999, 2}, QuotaCase{0, 100}}) {
        SizedRows source(100, c.size);
        RunEngine engine(source, 100 * c.size);
        engine.setQuota(1000);
        ASSERT_EQ(engine.start(), Outcome::Running);
        int steps = 0;
        engine.tick([&] {
            ++steps;
            return RowStep::Next;
        });
        EXPECT_EQ(steps, c.firstSlice) << "size " << c.size;
        if (engine.outcome() != Outcome::Running)
            continue;
        engine.slowDown();
        steps = 0;
        engine.tick([&] {
            ++steps;
            return RowStep::Next;
        });
        EXPECT_EQ(steps, 1) << "size " << c.size;
    }
}

// A held row ends the slice without reading on; the next slice works on it again.
TEST(RunEngineTest, AHeldRowIsWorkedOnAgainOrTheRunStops)
{
    CountingRows source(10);
    RunEngine engine(source, 10);
    ASSERT_EQ(engine.start(), Outcome::Running);
    std::vector<int> worked;
    auto step = [&] {
        worked.push_back(source.current());
        return worked.size() == 3 ? RowStep::Hold : RowStep::Next;
    };
    EXPECT_EQ(engine.tick(step), Outcome::Running);
    EXPECT_TRUE(engine.held());
    EXPECT_EQ(worked, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(engine.tick(step), Outcome::Completed);
    EXPECT_FALSE(engine.held());
    EXPECT_EQ(worked, (std::vector<int>{1, 2, 3, 3, 4, 5, 6, 7, 8, 9, 10}));

    CountingRows stopped(10);
    RunEngine stopping(stopped, 10);
    stopping.start();
    EXPECT_EQ(stopping.tick([] { return RowStep::Hold; }), Outcome::Running);
    stopping.stop();
    EXPECT_EQ(stopping.outcome(), Outcome::Stopped);
    EXPECT_EQ(stopping.rowsRead(), 1);
}
