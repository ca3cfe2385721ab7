#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace stock {

// Rebuilds one stock room's day positions of a period from its movements and sets each
// product's stock from them, in steps that each stream in key order: delete the period's
// positions, gather the purchase items, exit items and adjustments into a private
// WORK_3, rebuild the days product by product, copy the last balance into the product.
// Writes go in slices of `sliceRows` rows, each slice one transaction; a failing row
// commits the rows before it and ends the step with its message in `failure()`.
class BalanceRebuild
{
public:
    // `workFolder`: where this run's own WORK_3 lives (a folder nobody else uses).
    BalanceRebuild(quint32 stockRoom, int32_t from, int32_t to, QString workFolder);
    ~BalanceRebuild();
    BalanceRebuild(const BalanceRebuild &) = delete;
    BalanceRebuild &operator=(const BalanceRebuild &) = delete;

    bool deletePositions();
    bool collectPurchases(); // empties WORK_3 first
    bool collectExits();
    bool collectAdjustments();
    bool consolidate();
    bool updateProducts();

    // Every step in order; stops at the first failure, since going on would add the
    // movements onto positions left in place or write stocks missing rows.
    bool run();

    const QString &failure() const { return m_failure; }

    int sliceRows = 500;
    // Called as each slice begins (the run lock's heartbeat); false stops the run.
    std::function<bool()> heartbeat;

private:
    bool openWork();
    bool fail(const QString &text);

    quint32 m_room;
    int32_t m_from;
    int32_t m_to;
    QString m_workFolder;
    QString m_failure;
};

} // namespace stock
