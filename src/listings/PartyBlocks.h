#pragma once

#include "listings/ListingDeclaration.h"

namespace listings {

// The fields of a supplier or a manufacturer, which the two pairs of listings print in
// the same blocks.
struct PartyFields
{
    const char *code, *name, *date, *street, *district, *state, *zip, *web, *email, *phones, *fax,
        *contact, *taxNumber, *registration, *remarks;
};

// The short block (615 high): code, name and registration date; phones and contact,
// left empty while GLO:SoCodigoNome is 1. The date stands at `dateTop`.
void summaryBlock(ListingDeclaration &listing, const PartyFields &fields, double dateTop);
// The tall block (2281 high): every detail, street and remarks wrapped in their boxes.
// The postal code stands at `zipAt`, its label at `zipLabelTop`.
void completeBlock(ListingDeclaration &listing, const PartyFields &fields, QPointF zipAt,
                   double zipLabelTop);

} // namespace listings
