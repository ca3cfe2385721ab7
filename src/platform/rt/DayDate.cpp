#include "platform/rt/DayDate.h"

#include <QDateTime>

#include <algorithm>
#include <ctime>

namespace rt {
namespace {

const qint64 dayZeroJulian = QDate(1800, 12, 28).toJulianDay();
constexpr int32_t firstValidDay = 4; // 01/01/1801
const int32_t lastValidDay = int32_t(QDate(9999, 12, 31).toJulianDay() - dayZeroJulian);

int floorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

int32_t makeDate(int month, int day, int year)
{
    // Months and days outside their range carry, as the runtime's date arithmetic does.
    const int monthIndex = month - 1;
    const int carryYears = floorDiv(monthIndex, 12);
    const int normalMonth = monthIndex - carryYears * 12 + 1;
    const int normalYear = year + carryYears;
    if (normalYear < 1800 || normalYear > 9999)
        return 0;
    const qint64 julian = QDate(normalYear, normalMonth, 1).toJulianDay() + (qint64(day) - 1);
    const qint64 number = julian - dayZeroJulian;
    if (number < firstValidDay || number > lastValidDay)
        return 0;
    return int32_t(number);
}

// Qt's local time asks the system to reload the time zone on every reading (a file
// status call each time); the C library's local time loads it once, and audited writes
// read the clock once each.
DayAndTime now()
{
#ifdef Q_OS_UNIX
    timespec clock{};
    clock_gettime(CLOCK_REALTIME, &clock);
    tm local{};
    localtime_r(&clock.tv_sec, &local);
    const int seconds = (local.tm_hour * 60 + local.tm_min) * 60 + std::min(local.tm_sec, 59);
    return {fromQDate(QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday)),
            int32_t(seconds * 100 + clock.tv_nsec / 10000000)};
#else
    const QDateTime current = QDateTime::currentDateTime();
    return {fromQDate(current.date()), fromQTime(current.time())};
#endif
}

int32_t today()
{
    return now().day;
}

int32_t clockNow()
{
    return now().time;
}

int yearOf(int32_t day)
{
    return toQDate(day).year();
}

int monthOf(int32_t day)
{
    return toQDate(day).month();
}

int dayOf(int32_t day)
{
    return toQDate(day).day();
}

int weekdayOf(int32_t day)
{
    return ((day % 7) + 7) % 7;
}

QDate toQDate(int32_t day)
{
    if (day < firstValidDay || day > lastValidDay)
        return {};
    return QDate::fromJulianDay(dayZeroJulian + day);
}

int32_t fromQDate(const QDate &date)
{
    if (!date.isValid())
        return 0;
    const qint64 number = date.toJulianDay() - dayZeroJulian;
    if (number < firstValidDay || number > lastValidDay)
        return 0;
    return int32_t(number);
}

QTime toQTime(int32_t time)
{
    if (time < 0 || time >= ticksPerDay)
        return {};
    return QTime::fromMSecsSinceStartOfDay(time * 10);
}

int32_t fromQTime(const QTime &time)
{
    if (!time.isValid())
        return 0;
    return time.msecsSinceStartOfDay() / 10;
}

} // namespace rt
