#pragma once

#include "stock/DayRule.h"
#include "stock/OpeningOrigin.h"

#include "platform/rt/Decimal.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace stock {

// The first day a date holds (01/01/1801): an opening there comes before every movement a
// product can have, so no posting, in any order, falls before it.
int32_t firstOpeningDay();

// Stock that no opening or position explains (an older folder's, a deleted period's),
// recorded once: the opening of firstOpeningDay() with `quantity` at `average` and `cost`,
// and that day's position, which every later day then starts from. Inside the caller's
// transaction over ABERTURA and POSESTOK; false with the error current.
bool writeRestOpening(quint32 room, const QString &product, const rt::Decimal &quantity,
                      const rt::Decimal &cost, const rt::Decimal &average);
// The cost price a product had before its first posting, where that posting moved it: an
// opening of nothing on firstOpeningDay() holding it, without a position (it changes no
// day's stock), written once; postings and the rebuild start the cost price there.
bool keepCostBeforeEveryMovement(quint32 room, const QString &product, const rt::Decimal &cost);
std::optional<rt::Decimal> costKeptBeforeEveryMovement(quint32 room, const QString &product);

// The opening record alone, for a caller that writes the day's position itself. A new
// one records `origin`; one the day has already keeps its own.
bool writeOpeningRecord(quint32 room, const QString &product, int32_t day,
                        const rt::Decimal &quantity, const rt::Decimal &cost,
                        const rt::Decimal &average, const OpeningOrigin &origin);

// Movements taken out of the ledger before `day`: the opening of `day` at the balance,
// cost and average of the product's latest position before it keeps every later day as
// it was. Nothing when the product opens that day already or has no position before it;
// the day's own position, when it has one, started from that position and stays. The
// opening records `origin`. Inside the caller's transaction; false with the error current.
bool keepDayStart(quint32 room, const QString &product, int32_t day, const OpeningOrigin &origin);

// A movement of `day` taken out of the ledger (`kind` In or Out, `quantity` at `unitPrice`):
// the day's opening (its own, else one at the position before it) carries it instead and
// the day's sums no longer hold it, so the day ends with its balance (its average within a
// cent; keep the next day's start first, keepDayStart, and every later day stays exact) and
// a rebuild finds the same. The product takes its latest position. Inside the caller's
// transaction over ABERTURA, POSESTOK and PRODUTO; false with the error current.
// An opening written for it records `origin`.
bool carryIntoOpening(quint32 room, const QString &product, int32_t day, DaySums::Kind kind,
                      const rt::Decimal &quantity, const rt::Decimal &unitPrice,
                      const OpeningOrigin &origin);

} // namespace stock
