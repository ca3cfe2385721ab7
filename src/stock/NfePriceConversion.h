#pragma once

#include "data/conversion/OnceConversion.h"

#include <QStringList>

namespace stock {

// Once for a folder whose NF-e imports valued their items at the invoice's unrounded price
// while storing it at four places: each day whose values differ from its movements' stored
// figures (and its quantities do not) takes their sums, and the product's days are closed
// again from there, as a rebuild would close them. Nothing else is touched; a second run
// changes nothing.
class NfePriceConversion : public data::OnceConversion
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
    qint64 m_days = 0;
    QStringList m_changed; // "room/code" of each product realigned
};

// Adds it to the program's one-time conversions.
void registerNfePriceConversion();

} // namespace stock
