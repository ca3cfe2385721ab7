#pragma once

#include "stock/ProductByProductConversion.h"

namespace stock {

// Once for a folder whose cost prices followed the order of the postings (an NF-e set the
// product's whatever its date): each day's position takes the cost price its purchases in
// date order give, from the product's openings and the figure its first position kept (an
// opening before every movement keeps that figure where the first day moved it), and the
// product takes its latest position's. Stock and averages are not touched; a second run
// changes nothing.
class CostPriceConversion : public ProductByProductConversion
{
public:
    CostPriceConversion();
    static QString conversionName();
    QString name() const override { return conversionName(); }
    std::vector<files::DataFile *> files() const override;
    QStringList buildsOn() const override;

protected:
    bool writeProduct(quint32 room, const QString &code, const DayBalances &days,
                      QString &failure) override;
};

// Adds it to the program's one-time conversions.
void registerCostPriceConversion();

} // namespace stock
