#pragma once

#include <QCoro/QCoroTask>

namespace exits {

// "ITENS da SAÍDA": one item of the exit in VENDAS's buffer. A new item (request 1)
// takes its quantity out of the product's stock and is posted with the exit's new
// totals (GravaSaidaItem); an existing one (2) can only be looked at or cancelled (F12,
// then OK); a delete (3) is refused.
QCoro::Task<> CadastraVendasItens();

} // namespace exits
