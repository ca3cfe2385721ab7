#include "stock/CalculaEstoque.h"

namespace stock {

namespace {

int unitPlaces(const rt::Decimal &size)
{
    int places = 1;
    for (long long limit = 10; places < 4 && size >= rt::Decimal(limit); limit *= 10)
        ++places;
    return places;
}

rt::Decimal pow10(int n)
{
    long long v = 1;
    while (n-- > 0)
        v *= 10;
    return rt::Decimal(v);
}

// Whole packages in `units`, toward zero: integer division, so no rounding creeps in.
rt::Decimal wholePackages(const rt::Decimal &units, long long size)
{
    __int128 divisor = size;
    for (int i = 0; i < units.places(); ++i)
        divisor *= 10;
    return rt::Decimal::fromUnits(units.units() / divisor, 0);
}

// Drops trailing zero places beyond `places`: the value stays exact, and repeated
// calls on a result do not pile up places.
rt::Decimal trimmed(const rt::Decimal &value, int places)
{
    __int128 units = value.units();
    int at = value.places();
    while (at > places && units % 10 == 0) {
        units /= 10;
        --at;
    }
    return rt::Decimal::fromUnits(units, at);
}

} // namespace

int looseUnitPlaces(const rt::Decimal &size)
{
    return unitPlaces(size.truncated());
}

rt::Decimal quantityInUnits(const rt::Decimal &size, const rt::Decimal &quantity)
{
    const rt::Decimal packageSize = size.truncated();
    if (packageSize <= rt::Decimal(1))
        return quantity;
    const rt::Decimal whole = quantity.truncated();
    return whole * packageSize + (quantity - whole) * pow10(unitPlaces(packageSize));
}

bool fitsPackage(const rt::Decimal &size, const rt::Decimal &quantity)
{
    if (size.truncated() <= rt::Decimal(1))
        return true;
    return trimmed(quantity, 0).places() <= looseUnitPlaces(size);
}

std::optional<rt::Decimal> CalculaEstoque(QStringView operation, const rt::Decimal &size,
                                          const rt::Decimal &quantity, const rt::Decimal &stock)
{
    const rt::Decimal packageSize = size.truncated().isZero() ? rt::Decimal(1) : size.truncated();
    // A package of one has no loose units: its quantities are plain decimals.
    if (packageSize == rt::Decimal(1))
        return operation == u"+" ? stock + quantity : stock - quantity;
    const int p = unitPlaces(packageSize);
    const auto units = [&](const rt::Decimal &q) { return quantityInUnits(packageSize, q); };
    const rt::Decimal total =
        operation == u"+" ? units(stock) + units(quantity) : units(stock) - units(quantity);
    const rt::Decimal packages = wholePackages(total, packageSize.toInt64());
    const rt::Decimal loose = total - packages * packageSize;
    if (loose >= rt::Decimal(10000) || loose <= rt::Decimal(-10000))
        return std::nullopt;
    return trimmed(packages + rt::Decimal::fromUnits(loose.units(), loose.places() + p), p);
}

} // namespace stock
