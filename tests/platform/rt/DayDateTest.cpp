/*
 * Checks dates held as plain day numbers and times held as hundredths of a second since midnight.
 * Known dates are taken apart, rebuilt and passed through QDate and back, so the conversions are
 * tested against each other and against fixed values. The valid dates start at 01/01/1801, which
 * is day 4; 0 stands for no date.
 */
#include "platform/rt/DayDate.h"

#include <QDateTime>
#include <gtest/gtest.h>

TEST(DayDate, KnownDayNumbers)
{
    struct Case
    {
        int32_t number;
        int day, month, year, weekday;
    };
    // The weekday is the remainder of the number divided by 7, with Sunday as 0: 81516 leaves 1, a
    // Monday.
    const Case cases[] = {
        {4, 1, 1, 1801, 4},                               // 01/01/1801, a Thursday
        {81535, 23, 3, 2024, 6},                          // a Saturday
        {81514, 2, 3, 2024, 6},                           // 21 days earlier
        {81516, 4, 3, 2024, 1},                           // Monday
        {81511, 28, 2, 2024, 3}, {81512, 29, 2, 2024, 4}, // leap day
        {81513, 1, 3, 2024, 5},  {36163, 1, 1, 1900, 1},  // 1900 is not a leap year
        {36222, 1, 3, 1900, 4},  {72746, 29, 2, 2000, 2}, // 2000 is
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(rt::dayOf(c.number), c.day);
        EXPECT_EQ(rt::monthOf(c.number), c.month);
        EXPECT_EQ(rt::yearOf(c.number), c.year);
        EXPECT_EQ(rt::weekdayOf(c.number), c.weekday);
        EXPECT_EQ(rt::makeDate(c.month, c.day, c.year), c.number);
        EXPECT_EQ(rt::fromQDate(rt::toQDate(c.number)), c.number);
        EXPECT_EQ(rt::toQDate(c.number), QDate(c.year, c.month, c.day));
    }
    EXPECT_EQ(rt::weekdayOf(81536), 0); // divisible by 7: a Sunday
    EXPECT_EQ(81536 % 7, 0);
}

TEST(DayDate, MakeDateCarriesMonthsAndDays)
{
    struct Case
    {
        int month, day, year;
        QDate expected;
    };
    // The month is carried into the year before the day is counted: month 14 of 2023 is February
    // 2024, so day 29 exists there. Month 0 is the December before, and day 0 is the last day of
    // the month before, here 29 February.
    const Case cases[] = {
        {13, 1, 2023, QDate(2024, 1, 1)},    {1, 32, 2024, QDate(2024, 2, 1)},
        {2, 30, 2024, QDate(2024, 3, 1)},    {2, 29, 2023, QDate(2023, 3, 1)},
        {12, 32, 2023, QDate(2024, 1, 1)},   {25, 1, 2022, QDate(2024, 1, 1)},
        {0, 1, 2024, QDate(2023, 12, 1)},    {3, 0, 2024, QDate(2024, 2, 29)},
        {-1, 1, 2024, QDate(2023, 11, 1)},   {14, 29, 2023, QDate(2024, 2, 29)},
        {1, 366, 2024, QDate(2024, 12, 31)}, {1, 367, 2024, QDate(2025, 1, 1)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rt::toQDate(rt::makeDate(c.month, c.day, c.year)), c.expected)
            << c.month << "/" << c.day << "/" << c.year;
}

TEST(DayDate, OutOfRangeGivesNoDate)
{
    // Counting back from day 4 would give 3 for this date, but numbers below the first valid day
    // are not handed out.
    EXPECT_EQ(rt::makeDate(12, 31, 1800), 0);
    EXPECT_EQ(rt::makeDate(1, 1, 1700), 0);
    EXPECT_FALSE(rt::toQDate(0).isValid());
    EXPECT_FALSE(rt::toQDate(-5).isValid());
    EXPECT_EQ(rt::fromQDate(QDate()), 0);
    EXPECT_EQ(rt::fromQDate(QDate(1800, 12, 31)), 0);
    EXPECT_EQ(rt::yearOf(0), 0);
}

TEST(DayDate, TodayAndClockFollowTheSystemClock)
{
    const int32_t day = rt::today();
    EXPECT_EQ(rt::toQDate(day), QDate::currentDate()); // may differ only across midnight
    const int32_t now = rt::clockNow();
    EXPECT_GE(now, 0);
    EXPECT_LT(now, rt::ticksPerDay);
    // One reading gives both, as the local clock shows them (a second apart at most).
    const rt::DayAndTime stamp = rt::now();
    const QDateTime local = QDateTime::currentDateTime();
    // The stamp was read just before the local time. With at least 100 hundredths, one second,
    // gone since midnight, both readings fall on the same day if they are no more than a second
    // apart.
    if (rt::fromQTime(local.time()) >= 100) { // not across midnight
        EXPECT_EQ(rt::toQDate(stamp.day), local.date());
        EXPECT_NEAR(stamp.time, rt::fromQTime(local.time()), 100);
    }
}

TEST(DayTime, HundredthsOfASecondSinceMidnight)
{
    EXPECT_EQ(rt::fromQTime(QTime(0, 0)), 0);
    EXPECT_EQ(rt::fromQTime(QTime(14, 7, 3, 40)), ((14 * 60 + 7) * 60 + 3) * 100 + 4);
    // The 999 milliseconds are cut to 99 hundredths. Rounding up would give ticksPerDay, which
    // toQTime refuses below.
    EXPECT_EQ(rt::fromQTime(QTime(23, 59, 59, 999)), rt::ticksPerDay - 1);
    EXPECT_EQ(rt::toQTime(((1 * 60 + 2) * 60 + 3) * 100 + 4), QTime(1, 2, 3, 40));
    EXPECT_FALSE(rt::toQTime(rt::ticksPerDay).isValid());
    EXPECT_FALSE(rt::toQTime(-1).isValid());
}
