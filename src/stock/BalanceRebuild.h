#pragma once

#include "platform/files/CreateRoots.h"
#include "stock/DayBalances.h"
#include "stock/DeliveryPlaces.h"

#include "shell/run/ProcessDeclaration.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace stock {

// Milliseconds between the rebuild's slices; tests lengthen it to act between them.
inline int rebuildTickInterval = 1;

// Rebuilds one stock room's day positions of a period from its movements and sets each
// product's stock from them: processes on the runner, one after the other, each
// streaming in key order. Delete the period's positions; gather the purchase items, exit
// items and adjustments into a private WORK_3; rebuild the days product by product
// (running balances, each product's start read once); copy each rebuilt day's balance
// into the product. Each slice is one transaction; a failing row keeps the rows before
// it, shows its message and ends the run.
class BalanceRebuild
{
public:
    // `workFolder`: where this run's own WORK_3 lives (a folder nobody else uses).
    BalanceRebuild(quint32 stockRoom, int32_t from, int32_t to, QString workFolder);
    ~BalanceRebuild();
    BalanceRebuild(const BalanceRebuild &) = delete;
    BalanceRebuild &operator=(const BalanceRebuild &) = delete;

    // Each step; false when it was cancelled or failed (its message already shown).
    QCoro::Task<bool> deletePositions();    // ExcluiSaldos
    QCoro::Task<bool> collectPurchases();   // ReconstituiEntradas: empties WORK_3 first
    QCoro::Task<bool> collectExits();       // ReconstituiSaidas
    QCoro::Task<bool> collectAdjustments(); // the adjustments as 777/888
    QCoro::Task<bool> collectDeliveries();  // protective equipment delivered, as exits
    QCoro::Task<bool> consolidate();        // ConsolidaSaldos
    QCoro::Task<bool> updateProducts();     // AtualizaSaldosProdutos

    // Every step in order; stops at the first that does not end well, since going on
    // would add the movements onto positions left in place or write stocks missing rows.
    QCoro::Task<bool> run();

    bool cancelled() const { return m_cancelled; }

    // Called before each slice (the run lock's heartbeat); false stops the run.
    std::function<bool()> heartbeat;
    // Milliseconds a slice lasts (and between slices).
    int sliceMillis = 50;
    int tickInterval = rebuildTickInterval;

private:
    shell::run::ProcessDeclaration declaration(const char *name, const char *text,
                                               files::DataFile &primary);
    QCoro::Task<bool> runStep(const shell::run::ProcessDeclaration &process);
    bool openWork();
    shell::run::ProcessDeclaration::Step rowFailed(const QString &text);

    shell::run::ProcessDeclaration::Step deleteRow();
    shell::run::ProcessDeclaration::Step purchaseRow();
    shell::run::ProcessDeclaration::Step exitRow();
    template <class Side>
    shell::run::ProcessDeclaration::Step itemsRow(int operation, int cancelOperation,
                                                  const QString &prefix);
    shell::run::ProcessDeclaration::Step adjustmentRow();
    shell::run::ProcessDeclaration::Step deliveryRow();
    shell::run::ProcessDeclaration::Step consolidateRow();
    shell::run::ProcessDeclaration::Step productRow();
    void startProduct();
    bool finishProduct();
    bool rewriteAverages();
    bool hasLaterPositions(const QString &product);

    quint32 m_room;
    int32_t m_from;
    int32_t m_to;
    QString m_workFolder;
    files::CreateRoot m_workRoot; // the engine makes WORK_3 there while the run lives

    // The step's state.
    QString m_rowFailure;
    bool m_failed = false;
    bool m_cancelled = false;
    shell::run::Outcome m_outcome = shell::run::Outcome::Running;
    bool m_readFailed = false;

    // The product being consolidated or set.
    QString m_code;
    std::optional<DayBalances> m_balances;
    int32_t m_writtenDay = 0;
    bool m_started = false;
    bool m_later = false;
    bool m_productFailed = false;
    QString m_heldMessage;

    // Products (upper-case codes) whose averages were repaired, with the one they take.
    QHash<QString, rt::Decimal> m_repairedAverages;
    // Products rebuilt from nothing, with the balance the rebuild gives them: one holding
    // more stock holds stock no movement explains, and keeps it.
    QHash<QString, rt::Decimal> m_unexplained;
    QStringList m_keptStocks;
    DeliveryPlaces m_places;
    QStringList m_unplacedDeliveries; // older deliveries whose CA names no single product
};

} // namespace stock
