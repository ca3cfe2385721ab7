#pragma once

#include "data/conversion/OnceConversion.h"

#include <QStringList>

namespace stock {

// Once for a folder whose deliveries went at the average their day started from, whose
// openings typed in the product form carried no average, and whose products kept an average
// of their own beside their positions': each product with a delivery, a delivery
// cancellation or such an opening (valued now at its cost price) has its positions
// recomputed from its movements; then every product takes its latest position's balance
// and average. A rebuild afterwards changes nothing; a second run neither.
class AverageConversion : public data::OnceConversion
{
public:
    QString name() const override;
    std::vector<files::DataFile *> files() const override;
    qint64 total() override;
    QCoro::Task<bool> work() override;
    Progress step() override { return Progress::Done; }
    void batchEnded(bool) override {}
    qint64 processed() const override { return m_products; }
    qint64 changed() const override { return m_changed.size(); }
    QString summary() const override;

private:
    qint64 m_products = 0;
    qint64 m_recomputed = 0;
    QStringList m_changed; // "room/code" of each product written
};

// Adds it to the program's one-time conversions.
void registerAverageConversion();

} // namespace stock
