#pragma once

#include "grids/GridKind.h"

#include <QCoro/QCoroTask>

namespace grids {

// Opens the grid's filter window and, after OK, fills WORK_6 with one record per item
// not cancelled of the documents selected: its month, its row text and its quantity.
// GLO:Resposta 1 when the pass reached the end of the selection (also after a failed
// add), 2 when the filter was cancelled, nothing matched or the pass was cancelled.
// WORK_6 goes wherever the caller's run put it (GridWork); without one, into a folder
// of the builder's own that goes with it.
QCoro::Task<> buildGrid(GridKind kind);

QCoro::Task<> GeraGradeSaidasConsumidor();
QCoro::Task<> GeraGradeSaidasDepartamento();
QCoro::Task<> GeraGradeSaidasProduto();
QCoro::Task<> GeraGradeCompras();

} // namespace grids
