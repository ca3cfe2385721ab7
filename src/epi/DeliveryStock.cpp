/*
 * Gives a product's stock without a delivery and with a new quantity, by adding the stored
 * quantity back first and then taking the new one.
 */
#include "epi/DeliveryStock.h"

#include "stock/CalculaEstoque.h"

namespace epi {

void DeliveryStock::read(const rt::Decimal &packageSize, const rt::Decimal &stock, qint64 stored)
{
    m_size = packageSize;
    m_read = stock;
    m_stored = stored;
}

std::optional<rt::Decimal> DeliveryStock::before() const
{
    return stock::CalculaEstoque(u"+", m_size, rt::Decimal(m_stored), m_read);
}

std::optional<rt::Decimal> DeliveryStock::moved(const rt::Decimal &balance, qint64 quantity) const
{
    const auto start = stock::CalculaEstoque(u"+", m_size, rt::Decimal(m_stored), balance);
    // A first step without a balance ends here, as there is nothing to take from.
    if (!start)
        return std::nullopt;
    return stock::CalculaEstoque(u"-", m_size, rt::Decimal(quantity), *start);
}

} // namespace epi
