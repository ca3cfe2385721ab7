#pragma once

#include "listings/ListingDeclaration.h"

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

// Filter of the name-range listings: the stored name upper-cased, the bounds as they are.
QString nameRangeFilter(const char *field, const char *low, const char *high);

} // namespace listings
