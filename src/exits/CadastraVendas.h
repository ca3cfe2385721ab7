#pragma once

#include <QCoro/QCoroTask>

namespace exits {

// "SAÍDAS": the exit in VENDAS's buffer, its header (department, consumer, memo) on the
// first tab and its items on the second. A new exit's header is stored by GravaSaida,
// which numbers it, when the user moves to the items; the items are entered in
// CadastraVendasItens; the whole exit is cancelled with F12 and then OK.
QCoro::Task<> CadastraVendas();

} // namespace exits
