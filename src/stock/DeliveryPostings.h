#pragma once

#include <QCoro/QCoroTask>

namespace stock {

// A protective-equipment delivery with the product's stock and the day's position, in
// one short transaction of their own over EPI, PRODUTO and POSESTOK (the form holds
// the first two open). The delivery takes its stock room and product from the product
// in the buffer when it has none yet. The position moves like an exit valued at the
// product's average cost, which the delivery leaves as it is; the posting date does
// not move. Any failure rolls everything back, beeps and shows "Erro na transação - "
// with the error's first 32 characters: 1. Saved: 0.
QCoro::Task<int> GravaMovimentoEPI(); // a new delivery (ADD EPI)
// A changed or cancelled one (PUT EPI); `storedQuantity` is what the stored delivery
// had taken: a change posts the difference, a cancellation gives it back.
QCoro::Task<int> GravaAlteracaoMovimentoEPI(qint64 storedQuantity);

} // namespace stock
