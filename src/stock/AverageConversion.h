#pragma once

#include "stock/ProductByProductConversion.h"

namespace stock {

// Once for a folder whose deliveries went at the average their day started from, whose
// openings typed in the product form carried no average, and whose products kept an average
// of their own beside their positions': each product with a delivery, a delivery
// cancellation or such an opening (valued now at its cost price) has its positions
// recomputed from its movements; then every product takes its latest position's balance
// and average. A rebuild afterwards changes nothing; a second run neither.
class AverageConversion : public ProductByProductConversion
{
public:
    AverageConversion();
    static QString conversionName();
    QString name() const override { return conversionName(); }
    std::vector<files::DataFile *> files() const override;
    QStringList buildsOn() const override;

protected:
    bool writeProduct(quint32 room, const QString &code, const DayBalances &days,
                      QString &failure) override;
};

// Adds it to the program's one-time conversions.
void registerAverageConversion();

} // namespace stock
