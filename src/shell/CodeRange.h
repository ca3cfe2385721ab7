#pragma once

#include <QString>
#include <QStringView>

namespace shell {

// Product codes of a range compare without case, an accented letter as its base letter:
// "alc-gel" and "ÓCULOS" lie inside the range up to fifteen "Z", and a bound matches its
// code whatever its case. Every report, listing and label window with a code range takes
// its rule from here.
int compareRangeCodes(QStringView code, QStringView bound);
bool codeInRange(QStringView code, QStringView low, QStringView high);
// The key value a code key is read from: no code of a range from `low` comes before it,
// in the order of the bytes or without case.
QString codeRangeStart(QStringView low);
// The same range as a filter term over `field` between the globals `lowName` and `highName`.
QString codeRangeFilter(const QString &field, const char *lowName, const char *highName);

} // namespace shell
