#pragma once

#include "listings/ListingDeclaration.h"

namespace files {
class View;
}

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

// The name range of a listing read in its name key's order: the stored name upper-cased,
// the bounds (bound names `lowName`, `highName`) as they are, an accented letter on either
// side compared as its base letter, so that a complete range takes in "ÁGUIA" and "ÉDEN",
// which sort above "Z" by their bytes. Reading starts at the lower bound's base letters,
// which come before every name the range holds.
void setNameRange(files::View &view, const QString &low, const char *field, const char *lowName,
                  const char *highName);

} // namespace listings
