#include "listings/ListingBand.h"

namespace listings {

ListingField value(const char *field, const char *picture, double x, double y, double width,
                   Qt::Alignment alignment)
{
    ListingField f;
    f.field = QString::fromLatin1(field);
    f.picture = QString::fromLatin1(picture);
    f.at = QPointF(x, y);
    f.width = width;
    f.alignment = alignment;
    return f;
}

ListingLabel label(const char *text, double x, double y, double width, Qt::Alignment alignment)
{
    ListingLabel l;
    l.text = QString::fromUtf8(text);
    l.at = QPointF(x, y);
    l.width = width;
    l.alignment = alignment;
    return l;
}

QString nameRangeFilter(const char *field, const char *low, const char *high)
{
    return QStringLiteral("UPPER(%1) >= %2 AND UPPER(%1) <= %3")
        .arg(QString::fromLatin1(field), QString::fromLatin1(low), QString::fromLatin1(high));
}

} // namespace listings
