#include "listings/ListingBand.h"

#include "platform/files/view/View.h"
#include "platform/rt/Text.h"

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

void setNameRange(files::View &view, const QString &low, const char *field, const char *lowName,
                  const char *highName)
{
    view.setStart({files::expr::Value::string(rt::baseLetters(low))});
    view.setFilter(QStringLiteral("UNACCENT(UPPER(%1)) >= UNACCENT(%2) AND UNACCENT(UPPER(%1)) <= "
                                  "UNACCENT(%3)")
                       .arg(QString::fromLatin1(field), QString::fromLatin1(lowName),
                            QString::fromLatin1(highName)));
}

} // namespace listings
