#pragma once

#include "stock/DayRule.h"
#include "stock/PurchasePrices.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace stock {

// The leading components of POSESTOK's CHAVEPRODUTO and ABERTURA's CHAVE_01 that name one
// room's product (the day follows): a look-up within them never reads another product's rows.
constexpr int productComponents = 2;

// Inside the caller's transaction over POSESTOK (and reading ABERTURA): every position of
// the room and product dated after `afterDay` is closed again by the day rule from the one
// before it, starting at the position at or before `afterDay`, with each day's stored sums,
// up to (not through) the next opening. Only what changes is written. Nothing to do when
// the product has no position at or before `afterDay`. False on a failed write or a
// balance the package arithmetic cannot hold, with the error kept (files::error()).
// The package size is the product's, which the caller holds (1 for a product gone from
// the catalogue).
bool carryThrough(quint32 room, const QString &product, int32_t afterDay,
                  const rt::Decimal &packageSize);

// The cost price carried with the days: what `afterDay` ends with now (`end`) and ended
// with before the change (`before`; none when not known). A later day's figure follows from
// the one before it and that day's purchases; once a day ends as it did, the rest stay.
// `end` then holds what the last position carried ends with.
struct CostCarry
{
    rt::Decimal end;
    std::optional<rt::Decimal> before;
    std::optional<std::map<int32_t, DayPrices>> prices; // read once, when a day needs them
};

// The same from the end of `afterDay` known to the caller: what the last position carried
// ends with (`from` when none follows); nothing on a failure, with the error kept. With
// `cost`, the days' cost prices are carried too.
// `stoppedAtOpening`, when given, tells whether an opening ended the carry: the product's
// latest position then lies beyond it. `nextOpening` is the first opening after
// `afterDay` where the caller knows it (-1: looked up once a later position shows).
std::optional<DayEnd> carryOn(quint32 room, const QString &product, int32_t afterDay,
                              const DayEnd &from, const rt::Decimal &packageSize,
                              bool *stoppedAtOpening = nullptr, int32_t nextOpening = -1,
                              CostCarry *cost = nullptr);

// The latest position of the room and product at or before `day` (every day when 0):
// its day, balance, average and cost price; nothing when it has none.
struct Position
{
    int32_t day = 0;
    DayEnd end;
    rt::Decimal cost;
};
std::optional<Position> positionAtOrBefore(quint32 room, const QString &product, int32_t day = 0);

// The room and product's opening of `day`, as the start it gives that day.
std::optional<DayStart> openingOf(quint32 room, const QString &product, int32_t day);

// The room and product's openings from `day` on, by one look-up: the day's own, as the
// start it gives that day, and the day of the first one after `day` (0 when none; -1,
// not known, when the day has its own).
struct OpeningsFrom
{
    std::optional<DayStart> ofDay;
    rt::Decimal ofDayCost; // the day's opening's cost price
    int32_t after = -1;
};
OpeningsFrom openingsFrom(quint32 room, const QString &product, int32_t day);

// The day of the room and product's first opening after `day` (0 when none).
int32_t nextOpeningAfter(quint32 room, const QString &product, int32_t day);

// Where an opening after `day` counted the product's stock afresh: the product's latest
// position, at or after that opening, which a movement of `day` never reaches (its carry
// stops at the opening), so the product's stock stays its balance. Nothing when no
// opening after `day` has a position.
std::optional<Position> countedAfter(quint32 room, const QString &product, int32_t day);

} // namespace stock
