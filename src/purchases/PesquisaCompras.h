#pragma once

#include <QCoro/QCoroTask>

namespace purchases {

// "Pesquisa COMPRAS": the stock rooms, the purchases of the one chosen there by movement
// date, and the items of the highlighted purchase; Insert, Change and Delete open
// CadastraCompras.
QCoro::Task<> PesquisaCompras();

} // namespace purchases
