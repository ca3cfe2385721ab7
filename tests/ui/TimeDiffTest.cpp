/*
 * Table-driven checks of the text TimeDiffClass makes from an elapsed time or from two dates. Each
 * parameter row carries its inputs, a format or mode number and the exact text expected, and one
 * test body runs for each row. Times are handed over as hundredths of a second since midnight,
 * dates as day numbers converted from QDate. The padded results, from elapsedTime and from date
 * mode 0, are checked for their width of 100 characters and then compared trimmed. A last test
 * leaves the text aside and checks the signed split into weeks and days directly.
 */
#include "QtPrinters.h"
#include "platform/rt/DayDate.h"
#include "ui/TimeDiffClass.h"

#include <gtest/gtest.h>

using ui::TimeDiffClass;

namespace {

// Gives a time of day in hundredths of a second since midnight, the unit elapsedTime takes.
// clock(1, 2, 3, 4) is 3723 seconds times 100 plus 4, so 372304, which is also the text format 7
// must give for an interval starting at 0.
int32_t clock(int h, int m, int s, int c)
{
    return ((h * 60 + m) * 60 + s) * 100 + c;
}

} // namespace

// One call of elapsedTime and its text without the padding. A start later than the end means that
// the interval ran past midnight.
struct ElapsedCase
{
    int32_t start, end;
    int format;
    const char *expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ElapsedCase. Without it a failing row would be reported as raw bytes.
void PrintTo(const ElapsedCase &c, std::ostream *os)
{
    *os << "format " << c.format << " -> " << c.expected;
}

class ElapsedTime : public ::testing::TestWithParam<ElapsedCase>
{
};

TEST_P(ElapsedTime, FormatsTheInterval)
{
    const ElapsedCase &c = GetParam();
    const QString text = TimeDiffClass::elapsedTime(c.start, c.end, c.format);
    // The width is checked before trimming, since the next comparison would hide a wrong padding.
    // Format 9 has no text of its own, so its result is 100 blanks.
    EXPECT_EQ(text.size(), 100);
    EXPECT_EQ(text.trimmed(), QString::fromUtf8(c.expected));
}

// The row of 1:02:03.04 goes through each format, with four different parts so that a mixed-up
// part shows. For the midnight rows the start is 8639000 and the end 1000; the difference of
// -8638000 plus a day of 8640000 gives 2000, or 20 seconds. Equal times give zero, not a full day.
INSTANTIATE_TEST_SUITE_P(
    Formats, ElapsedTime,
    ::testing::Values(ElapsedCase{0, clock(1, 2, 3, 4), 0, "Time Expired 01:02:03:04"},
                      ElapsedCase{0, clock(1, 2, 3, 4), 1, "01:02:03:04"},
                      ElapsedCase{0, clock(1, 2, 3, 4), 2, "01:02:03"},
                      ElapsedCase{0, clock(1, 2, 3, 4), 3, "01:02"},
                      ElapsedCase{0, clock(1, 2, 3, 4), 4, "1"},
                      ElapsedCase{0, clock(1, 2, 3, 4), 5, "2"},
                      ElapsedCase{0, clock(1, 2, 3, 4), 6, "3"},
                      ElapsedCase{0, clock(1, 2, 3, 4), 7, "372304"},
                      ElapsedCase{0, clock(1, 2, 3, 4), 8, "Time01:02:03:04"},
                      ElapsedCase{0, clock(1, 2, 3, 4), 9, ""},
                      // Past midnight once.
                      ElapsedCase{clock(23, 59, 50, 0), clock(0, 0, 10, 0), 2, "00:00:20"},
                      ElapsedCase{clock(23, 59, 50, 0), clock(0, 0, 10, 0), 7, "2000"},
                      ElapsedCase{clock(8, 0, 0, 0), clock(8, 0, 0, 0), 1, "00:00:00:00"},
                      ElapsedCase{clock(8, 30, 0, 0), clock(18, 45, 59, 99), 1, "10:15:59:99"}));

// One call of dateDiff. The dates stay QDate here so that the rows and failure messages are
// readable; the test turns them into day numbers.
struct DateCase
{
    QDate first, second;
    int mode;
    const char *expected;
    // False for the rows of modes 4 to 7, whose day and week counts depend on which date comes
    // first.
    bool symmetric; // the same text with the dates swapped
};

void PrintTo(const DateCase &c, std::ostream *os)
{
    *os << c.first.toString(Qt::ISODate).toStdString() << " "
        << c.second.toString(Qt::ISODate).toStdString() << " mode " << c.mode;
}

class DateDiff : public ::testing::TestWithParam<DateCase>
{
};

TEST_P(DateDiff, GivesTheModesText)
{
    const DateCase &c = GetParam();
    const int32_t first = rt::fromQDate(c.first), second = rt::fromQDate(c.second);
    TimeDiffClass diff;
    const QString text = diff.dateDiff(first, second, c.mode);
    // Just mode 0 is padded to the fixed width. The other modes are compared untrimmed, so the two
    // leading blanks of mode 10, as in "  0.92", are part of what is checked.
    EXPECT_EQ(c.mode == 0 ? text.trimmed() : text, QString::fromUtf8(c.expected));
    if (c.mode == 0) {
        EXPECT_EQ(text.size(), 100);
    }
    if (c.symmetric) {
        // Runs on the same object, so a second call must not be influenced by what the first one
        // left behind.
        EXPECT_EQ(diff.dateDiff(second, first, c.mode), text) << "swapped";
    }
}

namespace {
// The first pair is one day short of a year: 11 months reach 15 February 2021 and 27 days more
// reach 14 March, 364 days in all. The second pair is past a year and gives 1 year, 2 months and 3
// days, a different number for each part.
const QDate mar15(2020, 3, 15), mar14(2021, 3, 14);
const QDate jan10(2020, 1, 10), mar13(2021, 3, 13);
} // namespace

// Mode 10 is the whole months over 12: 11 / 12 gives 0.92 and 14 / 12 gives 1.17, the odd days
// being ignored. Going back 10 days is -2 weeks and 4 days, because the weeks round down and the
// days stay positive. From 29 February 2020 the year is not complete on 28 February 2021, yet on 1
// March the odd day is counted from the 28th.
INSTANTIATE_TEST_SUITE_P(
    Modes, DateDiff,
    ::testing::Values(DateCase{mar15, mar14, 0, "Time Expired - 0 Years 11 Months 27 Days", true},
                      DateCase{jan10, mar13, 0, "Time Expired - 1 Years 2 Months 3 Days", true},
                      DateCase{mar15, mar14, 1, "0", true}, DateCase{jan10, mar13, 1, "1", true},
                      DateCase{mar15, mar14, 2, "11", true}, DateCase{jan10, mar13, 2, "2", true},
                      DateCase{mar15, mar14, 3, "27", true}, DateCase{jan10, mar13, 3, "3", true},
                      DateCase{mar15, mar14, 4, "364", false},
                      DateCase{mar14, mar15, 4, "-364", false},
                      DateCase{QDate(2024, 5, 1), QDate(2024, 5, 11), 5, "1 Weeks 3 Days", false},
                      DateCase{QDate(2024, 5, 11), QDate(2024, 5, 1), 5, "-2 Weeks 4 Days", false},
                      DateCase{QDate(2024, 5, 1), QDate(2024, 5, 11), 6, "1", false},
                      DateCase{QDate(2024, 5, 1), QDate(2024, 5, 11), 7, "3", false},
                      DateCase{mar15, mar14, 8, "Total Months Expired - 11", true},
                      DateCase{jan10, mar13, 8, "Total Months Expired - 14", true},
                      DateCase{mar15, mar14, 9, "11", true}, DateCase{jan10, mar13, 9, "14", true},
                      DateCase{mar15, mar14, 10, "  0.92", true},
                      DateCase{jan10, mar13, 10, "  1.17", true},
                      DateCase{mar15, mar14, 11, "0 Years 11 Months", true},
                      DateCase{jan10, mar13, 11, "1 Years 2 Months", true},
                      DateCase{mar15, mar14, 12, "wrong return parameter passed", true},
                      // A day the anniversary month lacks falls on its last day.
                      DateCase{QDate(2021, 1, 31), QDate(2021, 3, 1), 0,
                               "Time Expired - 0 Years 1 Months 1 Days", true},
                      DateCase{QDate(2020, 2, 29), QDate(2021, 2, 28), 0,
                               "Time Expired - 0 Years 11 Months 30 Days", true},
                      DateCase{QDate(2020, 2, 29), QDate(2021, 3, 1), 0,
                               "Time Expired - 1 Years 0 Months 1 Days", true},
                      DateCase{mar15, mar15, 0, "Time Expired - 0 Years 0 Months 0 Days", true},
                      DateCase{QDate(2019, 12, 31), QDate(2020, 1, 1), 9, "0", true}),
    [](const ::testing::TestParamInfo<DateCase> &info) {
        // The index counts from 0, so a row put in the middle renumbers the names of those after
        // it.
        return "case" + std::to_string(info.index);
    });

// Covers more than two weeks either way, through zero. A difference of -15 must split into -3
// weeks and 6 days; division that truncates towards zero would give -2 weeks and -1 day, which
// still adds up but fails the lower bound on the days.
TEST(DateDiffParts, WeeksAndDaysAlwaysAddUpToTheDifference)
{
    for (int difference = -15; difference <= 15; ++difference) {
        const TimeDiffClass::DateParts p =
            TimeDiffClass::split(rt::makeDate(6, 1, 2024), rt::makeDate(6, 1, 2024) + difference);
        EXPECT_EQ(p.weeks * 7 + p.weekDays, difference);
        EXPECT_GE(p.weekDays, 0);
        EXPECT_LE(p.weekDays, 6);
    }
}
