/*
 * Turns two clock values or two day numbers into text. Clock values are subtracted and split into
 * hours, minutes, seconds and hundredths, of which the format picks a selection. Dates are first
 * split into calendar parts and weeks, which the object keeps for later queries, and the mode then
 * chooses what is printed. The calendar parts ignore the order of the dates, while the weeks keep
 * the sign.
 */
#include "ui/TimeDiffClass.h"

#include "platform/rt/DayDate.h"

#include <QDate>
#include <algorithm>

namespace ui {

namespace {

constexpr int textWidth = 100;

// Pads but never cuts: 5 gives "05" and 123 gives "123".
QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

int daysInMonth(int month, int year)
{
    return QDate(year, month, 1).daysInMonth();
}

// Floor division, so that weeks * 7 + days always gives the difference back.
int floorDiv(int a, int b)
{
    // C++ division rounds towards zero: -10 / 7 is -1 with remainder -3. The signs differ, so 1 is
    // taken off and the result is -2.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

} // namespace

QString TimeDiffClass::elapsedTime(int32_t start, int32_t end, int format)
{
    // An end before the start is taken as lying on the next day. From 23:59 to 00:01 this gives
    // 12000 hundredths, or two minutes. The 64-bit sum cannot overflow.
    const qint64 elapsed =
        end >= start ? qint64(end) - start : qint64(end) + rt::ticksPerDay - start;
    // For example, 366105 gives s = 3661 and c = 5, then m = 61 and ss = 1, then hh = 1 and mm =
    // 1: "01:01:01:05".
    const qint64 s = elapsed / 100;
    const qint64 c = elapsed - s * 100;
    const qint64 m = s / 60;
    const qint64 ss = s - m * 60;
    const qint64 hh = m / 60;
    const qint64 mm = m - hh * 60;
    const QString full =
        QStringList{twoDigits(hh), twoDigits(mm), twoDigits(ss), twoDigits(c)}.join(
            QLatin1Char(':'));
    QString result;
    switch (format) {
    case 0:
        result = QStringLiteral("Time Expired ") + full;
        break;
    case 1:
        result = full;
        break;
    case 2:
        result = twoDigits(hh) + ':' + twoDigits(mm) + ':' + twoDigits(ss);
        break;
    case 3:
        result = twoDigits(hh) + ':' + twoDigits(mm);
        break;
    case 4:
        // Formats 4 to 6 give one component, not a total: 366105 shows 1 minute, not 61. Format 7
        // gives the whole interval in hundredths.
        result = QString::number(hh);
        break;
    case 5:
        result = QString::number(mm);
        break;
    case 6:
        result = QString::number(ss);
        break;
    case 7:
        result = QString::number(elapsed);
        break;
    case 8:
        result = QStringLiteral("Time") + full;
        break;
    default:
        break;
    }
    return result.leftJustified(textWidth, QLatin1Char(' '), true);
}

TimeDiffClass::DateParts TimeDiffClass::split(int32_t first, int32_t second)
{
    const int32_t later = std::max(first, second);
    const int32_t earlier = std::min(first, second);
    const int fMonth = rt::monthOf(later), fDay = rt::dayOf(later);
    const int sMonth = rt::monthOf(earlier), sDay = rt::dayOf(earlier);
    int fYear = rt::yearOf(later) - rt::yearOf(earlier);
    // The last year is not complete until the earlier date's month and day have been reached.
    if (fMonth < sMonth || (fMonth == sMonth && fDay < sDay))
        --fYear;

    DateParts parts;
    parts.years = fYear;
    // Equal months give 12 here, which becomes 11 when the day is not yet reached and 0 otherwise.
    // From 15 March 2020 to 10 March 2023: 2 years, 11 months, and 23 days counted from 15
    // February 2023.
    const int a = sMonth < fMonth ? fMonth - sMonth : fMonth - sMonth + 12;
    parts.months = fDay < sDay ? a - 1 : (a == 12 ? 0 : a);

    // The last monthly anniversary of the earlier date; a day the month does not
    // have (31 in February) falls on the month's last day.
    int month = sMonth + parts.months;
    int year = rt::yearOf(earlier) + parts.years;
    // The sum is at most 12 + 11, so one step into the next year is enough.
    if (month > 12) {
        month -= 12;
        ++year;
    }
    const int32_t anniversary = rt::makeDate(month, std::min(sDay, daysInMonth(month, year)), year);
    parts.days = later - anniversary;

    // Uses the arguments in their given order, unlike the parts above. A difference of -10 gives
    // -2 weeks and 4 days.
    const int difference = second - first;
    parts.weeks = floorDiv(difference, 7);
    parts.weekDays = difference - parts.weeks * 7;
    return parts;
}

QString TimeDiffClass::dateDiff(int32_t first, int32_t second, int mode)
{
    // Stored before the mode is looked at, so lastParts() is updated even by an unknown mode.
    m_parts = split(first, second);
    const DateParts &p = m_parts;
    const int totalMonths = p.years * 12 + p.months;
    switch (mode) {
    case 0:
        return QStringLiteral("Time Expired - %1 Years %2 Months %3 Days")
            .arg(p.years)
            .arg(p.months)
            .arg(p.days)
            .leftJustified(textWidth, QLatin1Char(' '), true);
    case 1:
        return QString::number(p.years);
    case 2:
        return QString::number(p.months);
    case 3:
        return QString::number(p.days);
    case 4:
        return QString::number(qint64(second) - first);
    case 5:
        return QStringLiteral("%1 Weeks %2 Days").arg(p.weeks).arg(p.weekDays);
    case 6:
        return QString::number(p.weeks);
    case 7:
        return QString::number(p.weekDays);
    case 8:
        return QStringLiteral("Total Months Expired - ") + QString::number(totalMonths);
    case 9:
        return QString::number(totalMonths);
    case 10:
        return QString::asprintf("%6.2f", p.years + p.months / 12.0);
    case 11:
        return QStringLiteral("%1 Years %2 Months").arg(p.years).arg(p.months);
    default:
        return QStringLiteral("wrong return parameter passed");
    }
}

} // namespace ui
