#pragma once

#include <QCoro/QCoroTask>

namespace stock {

// A protective-equipment delivery with the product's stock, in one short transaction
// of their own over EPI and PRODUTO (the form holds both open). Any failure rolls
// both back, beeps and shows "Erro na transação - " with the error's first 32
// characters: 1. Saved: 0. Neither the day's position nor the posting date moves.
QCoro::Task<int> GravaMovimentoEPI();          // a new delivery (ADD EPI)
QCoro::Task<int> GravaAlteracaoMovimentoEPI(); // a changed or cancelled one (PUT EPI)

} // namespace stock
