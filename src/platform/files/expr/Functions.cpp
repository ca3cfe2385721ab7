/*
 * Filter functions that read their arguments through Value's conversions and leave text and
 * calendar work to the rt routines. Positions and day numbers that cannot be used give 0 instead
 * of an error.
 */
#include "platform/files/expr/Functions.h"

#include "platform/rt/DayDate.h"
#include "platform/rt/Text.h"

namespace files::expr::functions {

namespace {

// Glob with "*" as the only wildcard, anchored at both ends.
bool wildcardMatch(QStringView text, QStringView pattern)
{
    // starP and starT remember the latest "*" and where its run ends, so a mismatch lets that star
    // take one more character and tries again after it. For "abcbd" and "a*bd", the first "b"
    // leads to a mismatch at "c"; the star then grows to "bc" and the rest matches.
    qsizetype t = 0, p = 0, starP = -1, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // Stars left at the end match an empty run.
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

// Gives 0 for a zero, negative, too large or overflowing value, which the callers turn into a
// month, day or year of 0. The fraction is dropped first, so 0.9 also gives 0.
int dayNumber(const Value &x)
{
    try {
        const long long day = x.toNumber().truncated().toInt64();
        return day > 0 && day < (1LL << 30) ? int(day) : 0;
    } catch (const rt::DecimalOverflow &) {
        return 0;
    }
}

} // namespace

QString upper(const Value &s)
{
    return rt::upper(s.toText());
}

QString unaccent(const Value &s)
{
    return rt::baseLetters(s.toText());
}

QString right(const Value &s)
{
    const QString text = s.toText();
    const QString clipped = rt::clip(text);
    return QString(text.size() - clipped.size(), u' ') + clipped;
}

QString right(const Value &s, int k)
{
    const QString moved = right(s);
    if (k <= 0)
        return QString();
    return moved.size() <= k ? moved : moved.right(k);
}

int instring(const Value &sub, const Value &s, int step, int start)
{
    const QString needle = sub.toText();
    const QString text = s.toText();
    // A step of 0 would never advance, and an empty needle would match at the first try.
    if (needle.isEmpty() || step <= 0 || start <= 0)
        return 0;
    for (qsizetype pos = start - 1; pos + needle.size() <= text.size(); pos += step) {
        // With step 3 and start 1, a needle at offset 3 gives 3 / 3 + 1 = 2.
        if (QStringView(text).mid(pos, needle.size()) == needle)
            return int(pos / step) + 1;
    }
    return 0;
}

bool match(const Value &s, const Value &pattern, int mode)
{
    QString text = rt::clip(s.toText());
    QString pat = pattern.toText();
    const bool ignoreCase = mode == 16 || mode == 17;
    if (ignoreCase) {
        text = rt::upper(text);
        pat = rt::upper(pat);
    }
    // Here "*" is an ordinary character.
    if (mode == 16)
        return rt::compareText(text, pat) == 0;
    return wildcardMatch(text, rt::clip(pat));
}

rt::Decimal integer(const Value &x)
{
    return x.toNumber().truncated();
}

int month(const Value &day)
{
    const int d = dayNumber(day);
    return d ? rt::monthOf(d) : 0;
}

int dayOfMonth(const Value &day)
{
    const int d = dayNumber(day);
    return d ? rt::dayOf(d) : 0;
}

int year(const Value &day)
{
    const int d = dayNumber(day);
    return d ? rt::yearOf(d) : 0;
}

QString clip(const Value &s)
{
    return rt::clip(s.toText());
}

QString sub(const Value &s, int start, int length)
{
    return rt::sub(s.toText(), start, length);
}

int length(const Value &s)
{
    return int(s.toText().size());
}

} // namespace files::expr::functions
