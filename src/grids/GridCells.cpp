#include "grids/GridCells.h"

#include "platform/rt/DayDate.h"

namespace grids {

namespace {

constexpr int gridRowWidth = 50;

QString withoutTrailingBlanks(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    return text.left(end);
}

} // namespace

QString gridColumnKey(int32_t day)
{
    // Once per item of a run: digits written in place, not through a format.
    QString key(6, u'0');
    int year = rt::yearOf(day);
    for (int i = 3; i >= 0; --i, year /= 10)
        key[i] = QChar(u'0' + year % 10);
    const int month = rt::monthOf(day);
    key[4] = QChar(u'0' + month / 10);
    key[5] = QChar(u'0' + month % 10);
    return key;
}

QString gridRowText(const QString &product, QChar separator, const QString &second)
{
    return (withoutTrailingBlanks(product) + separator + withoutTrailingBlanks(second))
        .left(gridRowWidth);
}

} // namespace grids
