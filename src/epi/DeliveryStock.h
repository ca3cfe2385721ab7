#pragma once

#include "platform/rt/Decimal.h"

#include <optional>

namespace epi {

// The stock of the product a delivery takes from, in package notation: the stock as
// read (under watch) and the delivery's stored quantity give the stock before the
// delivery, from which every quantity typed is taken.
class DeliveryStock
{
public:
    // A product read: its package size and stock; `stored` is what the delivery
    // already took from it (0 for a new delivery).
    void read(const rt::Decimal &packageSize, const rt::Decimal &stock, qint64 stored);
    void clear() { *this = DeliveryStock(); }

    const rt::Decimal &readStock() const { return m_read; }
    // The stock without this delivery; nullopt when the package cannot hold the units.
    std::optional<rt::Decimal> before() const;
    // The stock once `quantity` is delivered.
    std::optional<rt::Decimal> after(qint64 quantity) const { return moved(m_read, quantity); }
    // A balance that holds the stored delivery once it holds `quantity` in its place.
    std::optional<rt::Decimal> moved(const rt::Decimal &balance, qint64 quantity) const;
    const rt::Decimal &packageSize() const { return m_size; }

private:
    rt::Decimal m_size;
    rt::Decimal m_read;
    qint64 m_stored = 0;
};

} // namespace epi
