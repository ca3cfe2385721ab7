/*
 * Fills the small structures that listings declare their bands with, and turns a pair of name
 * bounds into a view's start and filter.
 */
#include "listings/ListingBand.h"

#include "platform/files/DataFile.h"
#include "platform/files/view/View.h"
#include "platform/rt/Text.h"
#include "shell/PickedBounds.h"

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
    // Label texts hold accented letters in UTF-8; fromLatin1 would turn "ç" into two characters.
    l.text = QString::fromUtf8(text);
    l.at = QPointF(x, y);
    l.width = width;
    l.alignment = alignment;
    return l;
}

void setNameRange(files::View &view, const files::DataFile &file, const char *key,
                  const char *field, const QString &low, const char *lowName, const QString &high,
                  const char *highName)
{
    // A picked bound is a place in the key's order; a typed one's base letters come before
    // every name it takes in.
    const shell::PickedBounds &picks = shell::PickedBounds::shared();
    // For a typed "ÁGUIA" reading starts at "AGUIA": starting at the accented form would pass over
    // the unaccented names that sort below it.
    const QString start = picks.holds(low, file) ? picks.whole(low) : rt::baseLetters(low);
    view.setStart({files::expr::Value::string(start)});
    view.setFilter(shell::nameRangeFilter(file, key, field, low, lowName, high, highName,
                                          QStringLiteral("UNACCENT(UPPER(%1)) %2 UNACCENT(%3)")));
}

} // namespace listings
