#pragma once

#include "platform/rt/Decimal.h"

#include <QString>
#include <cstdint>
#include <map>
#include <optional>

namespace data {
struct MoventraRecord;
}

namespace stock {

// The cost price a purchase item gives: its stored four-place unit price to two places,
// half away from zero, so a rebuild finds the very same figure.
rt::Decimal costPriceOf(const rt::Decimal &storedUnitPrice);

// An item the NF-e import wrote (it alone dates its items; the form leaves them 0).
bool isInvoiceItem(const data::MoventraRecord &item);

// A day's purchase prices as the cost price sees them: the day's invoice items set it to
// the highest of theirs, then its typed items raise it when theirs is higher, whatever
// the order they were posted in. A cancelled item still counts: its raise stays.
struct DayPrices
{
    std::optional<rt::Decimal> invoiced; // highest NF-e item price of the day
    std::optional<rt::Decimal> typed;    // highest typed item price of the day

    void add(bool invoice, const rt::Decimal &costPrice);
    bool empty() const { return !invoiced && !typed; }
    // The cost price the day ends with, from the one it started with.
    rt::Decimal costAfter(const rt::Decimal &start) const;
};

// Every day on which the room's product was bought, with its prices, read from its items
// (and each document's posting date). The buffers, positions and orders of MOVENTRA and
// COMPRAS are put back as they were, so a form or a posting holding them is not disturbed.
// Files that are not open are opened for the look-up and closed again.
std::map<int32_t, DayPrices> purchasePricesOf(quint32 room, const QString &product);

} // namespace stock
