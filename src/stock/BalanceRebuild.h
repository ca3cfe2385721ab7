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
#include <vector>

namespace stock {

// Milliseconds between the rebuild's slices; tests lengthen it to act between them.
inline int rebuildTickInterval = 1;
// Milliseconds a slice of the rebuild lasts; tests shorten it to one batch a slice.
inline int rebuildSliceMillis = 50;

// Rebuilds one stock room's day positions of a period from its movements and sets each
// product's stock from them: processes on the runner, one after the other, each
// streaming in key order. Gather the purchase items, exit items, adjustments,
// deliveries, openings and a mark for each position of the period into a private
// WORK_3; then, product by product, one transaction replaces the product's positions
// of the period with the recomputed ones, carries the change through its later
// positions and sets its stock. A product is at every instant as before or wholly
// rebuilt, so a run killed anywhere and run again ends as one that was not.
class BalanceRebuild
{
public:
    // `workFolder`: where this run's own WORK_3 lives (a folder nobody else uses).
    BalanceRebuild(quint32 stockRoom, int32_t from, int32_t to, QString workFolder);
    ~BalanceRebuild();
    BalanceRebuild(const BalanceRebuild &) = delete;
    BalanceRebuild &operator=(const BalanceRebuild &) = delete;

    // Each step; false when it was cancelled or failed (its message already shown).
    QCoro::Task<bool> collectPurchases();   // ReconstituiEntradas: WORK_3 made anew first
    QCoro::Task<bool> collectExits();       // ReconstituiSaidas
    QCoro::Task<bool> collectAdjustments(); // the adjustments as 777/888
    QCoro::Task<bool> collectDeliveries();  // protective equipment delivered, as exits
    QCoro::Task<bool> collectOpenings();    // the openings of the period
    QCoro::Task<bool> collectPositions();   // a mark for each position of the period
    QCoro::Task<bool> consolidate();        // ConsolidaSaldos: each product replaced

    // Every step in order; stops at the first that does not end well.
    QCoro::Task<bool> run();

    bool cancelled() const { return m_cancelled; }
    // Called when the user cancels a step.
    std::function<void()> whenCancelled;

    // Called before each slice (the run lock's heartbeat); false stops the run.
    std::function<bool()> heartbeat;
    // Called inside each slice's transaction before it commits (the room still the run's);
    // false rolls the slice back and stops the run.
    std::function<bool()> roomHeld;
    // Called inside the slice's transaction once a product's writes are done.
    std::function<void(const QString &product)> productWritten;
    // Writes a product's gathered days instead of replacing its positions (the one-time
    // conversion of older folders); false with `failure` set stops the run.
    std::function<bool(const QString &product, const DayBalances &days, QString &failure)>
        productWriter;
    // The second line of its progress windows (empty: none).
    QString secondLine;
    // Milliseconds a slice lasts (and between slices).
    int sliceMillis = rebuildSliceMillis;
    int tickInterval = rebuildTickInterval;

private:
    shell::run::ProcessDeclaration declaration(const char *name, const char *text,
                                               files::DataFile &primary);
    QCoro::Task<bool> runStep(const shell::run::ProcessDeclaration &process);
    bool openWork();
    bool lostRoom(const std::function<bool()> &stillOurs);
    shell::run::ProcessDeclaration::Step rowFailed(const QString &text);

    shell::run::ProcessDeclaration
    gatherStep(const char *name, const char *text, std::vector<files::DataFile *> read,
               std::function<void(files::View &)> view,
               shell::run::ProcessDeclaration::Step (BalanceRebuild::*row)());
    QCoro::Task<bool> gather(shell::run::ProcessDeclaration step);

    shell::run::ProcessDeclaration::Step purchaseRow();
    shell::run::ProcessDeclaration::Step exitRow();
    template <class Side>
    shell::run::ProcessDeclaration::Step itemsRow(int operation, int cancelOperation,
                                                  const QString &prefix);
    shell::run::ProcessDeclaration::Step adjustmentRow();
    shell::run::ProcessDeclaration::Step deliveryRow();
    shell::run::ProcessDeclaration::Step openingRow();
    shell::run::ProcessDeclaration::Step positionRow();
    shell::run::ProcessDeclaration::Step consolidateRow();
    void startProduct(const QString &product);
    bool writeProduct();

    quint32 m_room;
    int32_t m_from;
    int32_t m_to;
    QString m_workFolder;
    // The engine makes WORK_3 there while the run lives. A scratch folder: nobody else
    // opens it and a dead run's goes, so its commits need not wait for the disk.
    files::CreateRoot m_workRoot;

    // The step's state.
    QString m_rowFailure;
    bool m_failed = false;
    bool m_cancelled = false;
    shell::run::Outcome m_outcome = shell::run::Outcome::Running;
    bool m_readFailed = false;

    // The product being consolidated: its rows so far.
    QString m_code;
    QByteArray m_codeBytes; // the code field's bytes in the last row read
    std::optional<DayBalances> m_balances;

    QStringList m_keptStocks; // stock no movement explains, kept
    DeliveryPlaces m_places;
    QStringList m_unplacedDeliveries; // older deliveries whose CA names no single product
};

} // namespace stock
