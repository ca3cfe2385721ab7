#pragma once

#include "data/conversion/OnceConversion.h"

namespace stock {

// Once for a folder whose positions were kept before they held their day's movements:
// each room's positions take the sums of their day from the movements the rebuild
// gathers, and each product's first position, where its day's movements do not give its
// balance, gets an opening for the rest. Balances and averages stay as they are.
class DaySumsConversion : public data::OnceConversion
{
public:
    QString name() const override;
    std::vector<files::DataFile *> files() const override;
    qint64 total() override;
    QCoro::Task<bool> work() override;
    Progress step() override { return Progress::Done; }
    void batchEnded(bool) override {}
    qint64 processed() const override { return m_positions; }
    qint64 changed() const override { return m_sums + m_openings; }
    QString summary() const override;

private:
    qint64 m_positions = 0;
    qint64 m_sums = 0;
    qint64 m_openings = 0;
};

// Adds it to the program's one-time conversions.
void registerDaySumsConversion();

} // namespace stock
