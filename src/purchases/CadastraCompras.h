#pragma once

#include "platform/rt/Decimal.h"

#include <QCoro/QCoroTask>

namespace purchases {

// "COMPRAS": the header of the purchase in the COMPRAS buffer and its items. A new
// header is stored by GravaCompra on F2, the Insert button or the items tab; items go
// through CadastraComprasItens; F12 then OK cancels the whole purchase.
QCoro::Task<> CadastraCompras();

// The value of the purchase's items not cancelled (the items whose series is the
// purchase's, as the form lists them). The MOVENTRA buffer is kept.
rt::Decimal purchaseItemsTotal();

} // namespace purchases
