#pragma once

#include "stock/ProductByProductConversion.h"

namespace stock {

// Once for a folder whose NF-e imports valued their items at the invoice's unrounded price
// while storing it at four places: each day whose values differ from its movements' stored
// figures (and its quantities do not) takes their sums, and the product's days are closed
// again from there, as a rebuild would close them. Nothing else is touched; a second run
// changes nothing.
class NfePriceConversion : public ProductByProductConversion
{
public:
    NfePriceConversion();
    static QString conversionName();
    QString name() const override { return conversionName(); }
    std::vector<files::DataFile *> files() const override;
    QStringList buildsOn() const override;

protected:
    bool writeProduct(quint32 room, const QString &code, const DayBalances &days,
                      QString &failure) override;
};

// Adds it to the program's one-time conversions.
void registerNfePriceConversion();

} // namespace stock
