/*
 * Converts between a day number and its decimal text; reading gives 0 for blank text, a lone sign,
 * a stray character or a number beyond 32 bits.
 */
#include "platform/rt/DayDigits.h"

#include <limits>

namespace rt {

QString dayToDigits(int32_t day)
{
    return QString::number(day);
}

int32_t dayFromDigits(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return 0;
    qsizetype i = 0;
    const bool negative = t[0] == u'-';
    if (t[0] == u'-' || t[0] == u'+')
        ++i;
    if (i == t.size())
        return 0;
    long long value = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c < u'0' || c > u'9')
            return 0;
        value = value * 10 + (c.unicode() - u'0');
        // Tested after each digit, so value cannot overflow however long the text is.
        if (value > std::numeric_limits<int32_t>::max())
            return 0;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

} // namespace rt
