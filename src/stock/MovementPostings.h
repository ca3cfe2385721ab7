#pragma once

#include "stock/Posting.h"

#include <QCoro/QCoroTask>

namespace stock {

// The postings of purchases and exits, one set of steps for both sides (PurchaseSide,
// ExitSide). Each builds its declaration on the posting frame; the forms await the
// Grava... procedures of PurchasePostings.h and ExitPostings.h.
template <class Side> struct MovementPostings
{
    // A new item: its document's totals, the day's position with the new average cost,
    // the product (whose stock the form computed) and the posting date.
    static Posting item(int fromForm);
    // One item cancelled at DataMov's date: item marked, CANCELA1 logged, totals
    // lowered, product read again with its stock given back, position and average.
    static Posting itemCancellation(int fromForm);
    // The document and every item not cancelled yet; totals and averages stay.
    static Posting documentCancellation(int fromForm);
};

} // namespace stock
