#pragma once

#include "stock/Posting.h"

#include <QCoro/QCoroTask>

namespace stock {

// The purchase postings the purchase forms await, each with what the form left in
// its buffers. 0 saved, 1 failed, 2 a record was changed by another station (its
// version is then in the buffer).
QCoro::Task<int> GravaCompra();                             // 0 or 1
QCoro::Task<int> GravaCompraItem(int fromForm);             // new item
QCoro::Task<int> GravaCancelamentoCompraItem(int fromForm); // at DataMov
QCoro::Task<int> GravaCancelamentoCompra(int fromForm);     // at DataMov

Posting purchasePosting(); // GravaCompra's declaration

} // namespace stock
