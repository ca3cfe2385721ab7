/*
 * Checks the elapsed time text that purchases::runTimedImport returns for pairs of scripted clock
 * readings, with an import that only notes when it ran.
 */
#include "purchases/NfeTimedImport.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

namespace {

int32_t importClock(int h, int m, int s)
{
    // Hundredths of a second since midnight: 0:00:03 is 300.
    return ((h * 60 + m) * 60 + s) * 100;
}

struct TimedImportCase
{
    int32_t start;
    int32_t end;
    const char *shown;
};

class NfeTimedImportTest : public ::testing::TestWithParam<TimedImportCase>
{
};

TEST_P(NfeTimedImportTest, TheTimeShownIsTheRunsOwn)
{
    const TimedImportCase c = GetParam();
    std::vector<int32_t> readings{c.start, c.end};
    size_t read = 0;
    bool ran = false;
    // A third reading would throw, as at() checks the range.
    const auto clock = [&] { return readings.at(read++); };
    // The clock is read once before the import runs and once after.
    const auto process = [&]() -> QCoro::Task<> {
        EXPECT_EQ(read, 1u);
        ran = true;
        co_return;
    };
    const QString shown = QCoro::waitFor(purchases::runTimedImport(clock, process));
    EXPECT_TRUE(ran);
    EXPECT_EQ(read, 2u);
    EXPECT_EQ(shown, QString::fromLatin1(c.shown));
}

// Second case: 300 less 8639800 is -8639500, and a day of 8640000 added gives 500, five seconds.
INSTANTIATE_TEST_SUITE_P(
    Runs, NfeTimedImportTest,
    ::testing::Values(TimedImportCase{importClock(9, 0, 0), importClock(9, 1, 30), "00:01:30"},
                      TimedImportCase{importClock(23, 59, 58), importClock(0, 0, 3), "00:00:05"},
                      TimedImportCase{importClock(22, 0, 0), importClock(1, 15, 0), "03:15:00"}));

} // namespace
