#pragma once

#include <QCoro/QCoroTask>

namespace purchases {

// "ITENS da COMPRA": one item of the purchase in the COMPRAS buffer (request 1 adds it,
// 2 shows it for cancelling with F12, 3 is refused), posted through GravaCompraItem.
QCoro::Task<> CadastraComprasItens();

} // namespace purchases
