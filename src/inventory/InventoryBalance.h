#pragma once

#include <QCoro/QCoroTask>

namespace inventory {

// The selection of stock rooms, period and products of the inventory balance.
QCoro::Task<> BalancoDosProdutos();

// What OK runs: the four fillings of WORK_3, its day marks and the report, on one work
// file of this run's own. A step that fails ends the chain: the report never prints a
// work file that misses rows.
QCoro::Task<> runInventoryBalance();

// Each adds to WORK_3 the rows of Numero1..Numero2, Data1..Data2 and Produto1..Produto2:
// the openings (this run empties WORK_3 first), each its day's opening stock with nothing
// before it; purchase items and exit items by their document's issue date, adjustments
// by their movement date; none cancelled. Each returns false when its run failed.
QCoro::Task<bool> GeraBalancoAberturas();
QCoro::Task<bool> GeraBalancoCompras();
QCoro::Task<bool> GeraBalancoSaidas();
QCoro::Task<bool> GeraBalancoAcertos();
// Live deliveries of protective equipment by their delivery date, among the exits under
// an operation of their own (an older one where its CA names a single product).
QCoro::Task<bool> GeraBalancoEntregas();
// Per stock room, product and movement day: the stock before stays on the day's first
// row only and the stock at the end moves to its last row.
QCoro::Task<bool> FinalizaBalanco();

} // namespace inventory
