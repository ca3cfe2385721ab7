#pragma once

#include <QCoro/QCoroTask>

namespace exits {

// "Pesquisa SAÍDAS": the stock rooms, the exits of the highlighted one and the items of
// the highlighted exit. Insert, change and delete go through CadastraVendas; F11 and
// "F11 Imprime  Pedido" (right "Imprime") print the highlighted exit's order and close
// the browse with answer 1.
QCoro::Task<> PesquisaVendas();

} // namespace exits
