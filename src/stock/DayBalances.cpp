#include "stock/DayBalances.h"

#include "stock/AverageCost.h"
#include "stock/CalculaEstoque.h"

namespace stock {

namespace {

bool damaged(const rt::Decimal &average, const rt::Decimal &balance)
{
    return average.isNegative() || (average.isZero() && balance > rt::Decimal());
}

} // namespace

DayBalances::DayBalances(std::optional<Position> before, Position stored,
                         std::optional<rt::Decimal> packageSize)
    : m_packageSize(std::move(packageSize))
{
    if (before) {
        m_hadBefore = true;
        m_start = *before;
    } else {
        m_start = stored; // no position: the product's own values, over no stock
        m_start.day = 0;
        m_start.balance = {};
    }
    m_replayed = m_start.averageCost;
    if (m_replayed.isNegative())
        m_replayed = stored.averageCost.isNegative() ? rt::Decimal() : stored.averageCost;
    m_dayStartBalance = m_start.balance;
}

bool DayBalances::entering(int operation)
{
    return operation == purchase || operation == adjustmentEntry || operation == cancelledExit ||
           operation == cancelledDelivery;
}

bool DayBalances::leaving(int operation)
{
    return operation == exit || operation == adjustmentExit || operation == delivery ||
           operation == cancelledPurchase;
}

rt::Decimal DayBalances::balance() const
{
    return m_days.empty() ? m_start.balance : m_days.back().balance;
}

rt::Decimal DayBalances::average(const Position &day) const
{
    return m_repaired ? day.replayedAverage : day.averageCost;
}

void DayBalances::checkDamage(const Position &day)
{
    if (!m_repaired && damaged(day.averageCost, day.balance))
        m_repaired = true;
}

DayBalances::Position &DayBalances::openDay(int32_t day)
{
    if (!m_days.empty() && m_days.back().day == day)
        return m_days.back();
    const Position &last = m_days.empty() ? m_start : m_days.back();
    if (!m_days.empty())
        checkDamage(m_days.back());
    Position next = last;
    next.day = day;
    next.replayedAverage = m_replayed;
    m_dayStartBalance = last.balance;
    m_dayMoved = false;
    m_days.push_back(next);
    return m_days.back();
}

void DayBalances::keep(int32_t day, const rt::Decimal &balance, const rt::Decimal &cost,
                       const rt::Decimal &average)
{
    Position &p = openDay(day);
    p.cost = cost;
    p.averageCost = average;
    if (!m_dayMoved) {
        if (m_days.size() == 1)
            m_openingDay = day;
        // Until a movement of the day says otherwise, the day is an opening.
        p.balance = balance;
        m_replayedBeforeOpening = m_replayed;
        m_keptDay = day;
        if (!damaged(average, balance))
            m_replayed = average;
        p.replayedAverage = m_replayed;
    }
}

bool DayBalances::add(int32_t day, int operation, const rt::Decimal &quantity,
                      const rt::Decimal &unitPrice)
{
    const bool in = entering(operation);
    if (!in && !leaving(operation))
        return true;
    const bool sameDay = !m_days.empty() && m_days.back().day == day;
    const rt::Decimal current = !sameDay     ? balance()
                                : m_dayMoved ? m_days.back().balance
                                             : m_dayStartBalance;
    rt::Decimal next;
    if (m_packageSize) { // a package of 1 sums plain decimals there too
        const auto moved = CalculaEstoque(in ? QStringLiteral("+") : QStringLiteral("-"),
                                          *m_packageSize, quantity, current);
        if (!moved)
            return false;
        next = *moved;
    } else {
        next = in ? current + quantity : current - quantity;
    }
    Position &p = openDay(day);
    if (m_keptDay == day && !m_dayMoved)
        m_replayed = m_replayedBeforeOpening; // the day moved: it was no opening
    // The postings' value rule: deliveries go at the average, which they leave as it was.
    if (operation != delivery && operation != cancelledDelivery)
        m_replayed = averageAfter(CostBasis{current, m_replayed},
                                  in ? DayMovement::Entry : DayMovement::Exit, quantity * unitPrice,
                                  next, m_replayed)
                         .rounded(2); // as the position's field keeps it
    m_dayMoved = true;
    if (m_openingDay == day)
        m_openingDay = 0; // the day moved: its position was no opening
    p.balance = next;
    p.replayedAverage = m_replayed;
    return true;
}

bool DayBalances::finish()
{
    const bool was = m_repaired;
    if (!m_days.empty())
        checkDamage(m_days.back());
    return m_repaired != was;
}

} // namespace stock
