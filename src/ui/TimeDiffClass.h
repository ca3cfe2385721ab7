#pragma once

#include <QString>
#include <cstdint>

namespace ui {

// Elapsed time between two clock values (hundredths of a second since midnight) and
// the difference of two day-number dates, each as text in a form chosen by number.
class TimeDiffClass
{
public:
    // The parts of the last date difference.
    struct DateParts
    {
        int years = 0;    // whole years
        int months = 0;   // whole months beyond the years (0 to 11)
        int days = 0;     // days beyond the years and months
        int weeks = 0;    // whole weeks of the signed day difference (rounded down)
        int weekDays = 0; // the days left over (0 to 6)
    };

    // Formats 0 to 8 (the interval may pass midnight once); any other gives blanks.
    // Always 100 characters, padded with blanks.
    static QString elapsedTime(int32_t start, int32_t end, int format);

    // Modes 0 to 11; any other gives "wrong return parameter passed". Only mode 4 (the
    // signed day difference) and the week modes 5 to 7 depend on which date comes first.
    QString dateDiff(int32_t first, int32_t second, int mode);

    static DateParts split(int32_t first, int32_t second);
    const DateParts &lastParts() const { return m_parts; }

private:
    DateParts m_parts;
};

} // namespace ui
