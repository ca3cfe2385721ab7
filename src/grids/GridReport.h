#pragma once

#include "grids/GridKind.h"

#include <QCoro/QCoroTask>

namespace grids {

// One grid run: its own work file, the builder (with its filter window), the grid
// library's settings, the loading of the work file under "Lendo Arquivo", the totals,
// the fitting and printing passes and the preview or the printer. GLO:Resposta is the
// run's GoOn (1 completed), or 2.
QCoro::Task<> runGridReport(GridKind kind);

QCoro::Task<> RankingSaidasDepartamentoCT();
QCoro::Task<> RankingComprasCT();
QCoro::Task<> RankingSaidasConsumidorCT();
QCoro::Task<> RankingSaidasProdutoCT();

// Registers the four grids for the menu.
void registerProcedures();

} // namespace grids
