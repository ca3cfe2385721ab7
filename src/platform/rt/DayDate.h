#pragma once

#include <QDate>
#include <QTime>
#include <cstdint>

// Dates are LONG day numbers: day n is n days after 28 December 1800
// (day 4 = 01/01/1801). Times are LONG hundredths of a second since midnight
// (8640000 to a day). A date of 0 means "no date".
namespace rt {

constexpr int32_t ticksPerDay = 8640000; // hundredths of a second in a day

// DATE(month, day, year): a month above 12 or a day past the month's end carries
// into the next month/year (DATE(13,1,2023) = 01/01/2024; DATE(1,32,2024) = 01/02/2024).
// Month 0 or day 0 step back likewise. Returns 0 for years before 1801.
int32_t makeDate(int month, int day, int year);

int32_t today();
int32_t clockNow(); // current time, hundredths of a second since midnight

// Today and the time now from one reading of the clock (they agree across midnight).
struct DayAndTime
{
    int32_t day = 0;
    int32_t time = 0;
};
DayAndTime now();

int yearOf(int32_t day);
int monthOf(int32_t day);
int dayOf(int32_t day);
int weekdayOf(int32_t day); // 0 Sunday .. 6 Saturday (day % 7)

QDate toQDate(int32_t day);           // invalid QDate for 0 or out of range
int32_t fromQDate(const QDate &date); // 0 for an invalid date

// Hundredths of a second since midnight <-> QTime.
QTime toQTime(int32_t time);
int32_t fromQTime(const QTime &time);

} // namespace rt
