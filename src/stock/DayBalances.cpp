#include "stock/DayBalances.h"

#include "stock/CalculaEstoque.h"

namespace stock {

DayBalances::DayBalances(std::optional<Position> before, std::optional<rt::Decimal> packageSize)
    : m_start(before.value_or(Position{})), m_packageSize(std::move(packageSize)) // none: 0
{}

rt::Decimal DayBalances::balance() const
{
    return m_days.empty() ? m_start.balance : m_days.back().balance;
}

bool DayBalances::add(int32_t day, int operation, const rt::Decimal &quantity)
{
    const bool entry = operation == purchase || operation == adjustmentEntry;
    const bool leaving = operation == exit || operation == adjustmentExit;
    if (!entry && !leaving)
        return true;
    const rt::Decimal current = balance();
    rt::Decimal next;
    if (m_packageSize) {
        const auto moved = CalculaEstoque(entry ? QStringLiteral("+") : QStringLiteral("-"),
                                          *m_packageSize, quantity, current);
        if (!moved)
            return false;
        next = *moved;
    } else {
        next = entry ? current + quantity : current - quantity;
    }
    if (m_days.empty() || m_days.back().day != day)
        m_days.push_back(Position{day, next, m_start.cost, m_start.averageCost});
    else
        m_days.back().balance = next;
    return true;
}

} // namespace stock
