#pragma once

#include "listings/ListingDeclaration.h"

namespace files {
class DataFile;
class View;
} // namespace files

namespace listings {

// Shorthands for the declared detail bands: a value, a label, a right-aligned label.
ListingField value(const char *field, const char *picture, double x, double y, double width = 0,
                   Qt::Alignment alignment = Qt::AlignLeft);
ListingLabel label(const char *text, double x, double y, double width = 0,
                   Qt::Alignment alignment = Qt::AlignLeft);
inline ListingLabel rightLabel(const char *text, double x, double y, double width)
{
    return label(text, x, y, width, Qt::AlignRight);
}
// The code and name of a listing's block, in dark green.
inline const QColor listingGreen{0, 128, 0};

// The name range of a listing read in its file's name key `key`. A bound typed by hand
// is a name: the stored name upper-cased, the bound (bound name `lowName`, `highName`) as
// it is, an accented letter on either side compared as its base letter, so that a
// complete range takes in "ÁGUIA" and "ÉDEN", which sort above "Z" by their bytes. A
// bound a lookup over `file` filled (PickedBounds) is that row's place in the key's order,
// so that a range picked from an earlier row to a later one takes in every row between.
// Reading starts where the lower bound's first name can stand.
void setNameRange(files::View &view, const files::DataFile &file, const char *key,
                  const char *field, const QString &low, const char *lowName, const QString &high,
                  const char *highName);

} // namespace listings
