#pragma once

#include <QCoro/QCoroTask>

namespace inventory {

// The selection of stock rooms and period whose purchases, exits and adjustments are
// deleted, then the three deletions.
QCoro::Task<> ExclusaoEstoque();

// What OK runs: the three deletions in order, none while a stock room of the range is
// being rebuilt; a cancelled deletion ends the run.
QCoro::Task<> deletePeriodMovements();

// Each deletes the documents of Numero1..Numero2 issued (adjustments: moved) from Data1
// to Data2, with their children; the answer is 2 when the user cancelled.
QCoro::Task<> ExcluiComprasPeriodo();
QCoro::Task<> ExcluiSaidasPeriodo();
QCoro::Task<> ExcluiAcertosPeriodo();

} // namespace inventory
