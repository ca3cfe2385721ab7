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
    return QStringLiteral("%1%2")
        .arg(rt::yearOf(day), 4, 10, QChar(u'0'))
        .arg(rt::monthOf(day), 2, 10, QChar(u'0'));
}

QString gridRowText(const QString &product, QChar separator, const QString &second)
{
    return (withoutTrailingBlanks(product) + separator + withoutTrailingBlanks(second))
        .left(gridRowWidth);
}

} // namespace grids
