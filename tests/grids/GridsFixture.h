#pragma once

#include "ReportsFixture.h"

#include "grids/GridKind.h"

#include <QString>
#include <cstdint>
#include <vector>

// The movement files of the reports' fixture, with suppliers and purchases, and runs
// of the grid builders that keep what they wrote to their work file.
class GridsFixture : public ReportsFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    struct Purchase
    {
        uint16_t room = 1;
        uint32_t supplier = 1;
        uint32_t number = 0;
        int32_t date = 0;
        bool cancelled = false;
        const char *series = "1";
        const char *itemSeries = nullptr; // the purchase's when none
    };
    struct PurchaseItem
    {
        const char *product;
        const char *quantity = "1";
        bool cancelled = false;
    };
    static void addSupplier(uint32_t code, const QString &name);
    // Stock rooms 1 "Central" and 2 "Oficina"; departments 1 "Manutenção" and 2
    // "Almoxarifado"; consumers 1 "Ana" and 2 "Bruno" of department 1, 5 "Carla" of
    // department 2; suppliers 1 "ALFA" and 2 "BETA".
    static void addGridParties();
    // One exit of `count` items of one product, each of `quantity`, in one transaction.
    static void addLongExit(const Exit &exit, const char *product, int count, const char *quantity);
    static void addPurchase(const Purchase &purchase, const std::vector<PurchaseItem> &items);

public:
    // A record of the work file as the builder left it.
    struct Cell
    {
        QString column;   // WK6:NOMEGRUPO, whole
        QString row;      // WK6:NOMEPRODUTO, trailing blanks removed
        QString quantity; // WK6:PRECOVENDA with its two places
    };
    // One builder run on a context of its own, as the grid starts it: its own work file,
    // the filter window confirmed with the globals as they stand; the work file read
    // before the run's end removes it.
    struct Built
    {
        int answer = -1;
        std::vector<Cell> cells;
        QString workFile; // where the run's WORK_6 lay
        bool done = false;
    };

protected:
    Built build(grids::GridKind kind);
    // Starts the run and leaves its filter window open.
    void startBuild(grids::GridKind kind, Built &built);
    // Presses OK in the filter window opened last and waits for the run's end.
    void confirmBuild(Built &built);

    static QStringList rowsOf(const Built &built);
};
