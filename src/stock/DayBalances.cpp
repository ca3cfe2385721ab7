/*
 * Gathers one product's movements, openings and kept cost prices into a list of days in date
 * order, then runs balance, average and cost price through it. add, open and keepCost fill m_days;
 * close walks it once, handing each day's end to the next as its start, and leaves the results in
 * m_positions and m_end. The questions about openings and sums read m_days alone, so they can be
 * asked before close, while days and balance have results only after it.
 */
#include "stock/DayBalances.h"

#include "stock/RestOpening.h"

#include <algorithm>

namespace stock {

namespace {

// An opening of nothing before every movement keeps a cost price alone: it opens no day.
template <class Day> bool keepsCostAlone(const Day &d)
{
    return d.opening && d.day == firstOpeningDay() && d.opening->balance.isZero() && !d.moved;
}

} // namespace

DayBalances::DayBalances(std::optional<rt::Decimal> packageSize)
    : m_size(packageSize.value_or(rt::Decimal(1)))
{}

bool DayBalances::entering(int operation)
{
    return operation == purchase || operation == invoicePurchase || operation == adjustmentEntry ||
           operation == cancelledExit || operation == cancelledDelivery;
}

bool DayBalances::leaving(int operation)
{
    return operation == exit || operation == adjustmentExit || operation == delivery ||
           operation == cancelledPurchase;
}

// Looks at the last day only, which is why rows must come in date order: a day returned to later
// would get a second entry. The reference holds until m_days next grows.
DayBalances::Day &DayBalances::dayOf(int32_t day)
{
    if (m_days.empty() || m_days.back().day != day) {
        m_days.push_back(Day{});
        m_days.back().day = day;
    }
    return m_days.back();
}

bool DayBalances::add(int32_t day, int operation, const rt::Decimal &quantity,
                      const rt::Decimal &unitPrice)
{
    // An operation that moves no stock counts as success and creates no day.
    if (!entering(operation) && !leaving(operation))
        return true;
    const bool atAverage = operation == delivery || operation == cancelledDelivery;
    const DaySums::Kind kind = atAverage             ? DaySums::AtAverage
                               : entering(operation) ? DaySums::In
                                                     : DaySums::Out;
    // A cancelled delivery gives back at the average what the delivery took.
    const rt::Decimal moved = operation == cancelledDelivery ? -quantity : quantity;
    Day &d = dayOf(day);
    // On failure the day may already have been created, but with `moved` still false it gives no
    // position by itself.
    if (!d.sums.add(kind, moved, unitPrice, m_size))
        return false;
    d.moved = true;
    m_deliveries = m_deliveries || atAverage;
    // Only the two purchase kinds touch the cost price; adjustments and cancellations move stock
    // and value alone.
    if (operation == purchase || operation == invoicePurchase)
        d.prices.add(operation == invoicePurchase, costPriceOf(unitPrice));
    return true;
}

void DayBalances::open(int32_t day, const rt::Decimal &quantity, const rt::Decimal &cost,
                       const rt::Decimal &average)
{
    // Usually the day of the rows read so far; an opening written for stock no record
    // explains comes before all of them.
    auto at = std::lower_bound(m_days.begin(), m_days.end(), day,
                               [](const Day &d, int32_t value) { return d.day < value; });
    // Inserting at the lower bound keeps the dates ascending, as close needs. A second opening of
    // the same day replaces the first.
    if (at == m_days.end() || at->day != day) {
        at = m_days.insert(at, Day{});
        at->day = day;
    }
    Day &d = *at;
    d.opening = DayStart{quantity, average};
    d.openingCost = cost;
}

void DayBalances::keepCost(int32_t day, const rt::Decimal &cost)
{
    dayOf(day).ownCost = cost;
}

std::optional<rt::Decimal> DayBalances::firstKeptCost() const
{
    for (const Day &d : m_days)
        if (d.ownCost)
            return d.ownCost;
    return std::nullopt;
}

bool DayBalances::hasOpening() const
{
    for (const Day &d : m_days)
        if (d.opening && !keepsCostAlone(d))
            return true;
    return false;
}

std::vector<int32_t> DayBalances::valueOpeningsAtCost()
{
    std::vector<int32_t> valued;
    const rt::Decimal zero;
    // An opening of 10 at average 0 and cost 5.00 gets average 5.00; one of 0 or less stays as it
    // is. openingCost can be read unchecked because open sets it together with the opening.
    for (Day &d : m_days)
        if (d.opening && d.opening->average.isZero() && d.opening->balance > zero &&
            *d.openingCost > zero) {
            d.opening->average = *d.openingCost;
            valued.push_back(d.day);
        }
    return valued;
}

DayBalances DayBalances::since(int32_t day) const
{
    DayBalances later(m_size);
    for (const Day &d : m_days)
        if (d.day >= day) {
            later.m_days.push_back(d);
            later.m_deliveries = later.m_deliveries || !d.sums.atAverage.isZero();
        }
    return later;
}

DaySums DayBalances::sumsOf(int32_t day) const
{
    for (const Day &d : m_days)
        if (d.day == day)
            return d.sums;
    return {};
}

bool DayBalances::openedBy(int32_t day) const
{
    for (const Day &d : m_days)
        if (d.opening && d.day <= day)
            return true;
    return false;
}

// Can be run again, since the old positions go first. On false, the positions before the failing
// day remain and m_end keeps its earlier value.
bool DayBalances::close(const DayStart &start, const rt::Decimal &startCost)
{
    m_positions.clear();
    DayStart running = start;
    rt::Decimal cost = startCost;
    for (const Day &d : m_days) {
        // An opening replaces the carried balance, average and cost, so earlier days stop counting
        // from here.
        if (d.opening) {
            running = *d.opening;
            cost = *d.openingCost;
        }
        // Comes before the skip below, so an opening that keeps a cost alone still hands its
        // figure to the days after it.
        cost = d.prices.costAfter(cost);
        if ((!d.moved && !d.opening) || keepsCostAlone(d))
            continue; // nothing explains a position on this day
        const auto end = closeDay(running, d.sums, m_size);
        if (!end)
            return false;
        running = DayStart{end->balance, end->average};
        m_positions.push_back(Position{d.day, end->balance, cost, end->average, d.sums});
    }
    m_end = running.balance;
    return true;
}

} // namespace stock
