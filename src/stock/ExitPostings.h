#pragma once

#include "stock/Posting.h"

#include <QCoro/QCoroTask>

namespace stock {

// The exit postings the exit forms await; results as the purchase postings'.
// GravaSaida numbers the exit inside its transaction: FIL:SALDOCAIXA + 1 goes to
// FIL:SALDOCAIXA, VEN:NUMEROPEDIDO and VEN:NUMERONOTAF, and stays in the buffers.
QCoro::Task<int> GravaSaida(int fromForm);
QCoro::Task<int> GravaSaidaItem(int fromForm);
QCoro::Task<int> GravaCancelamentoSaidaItem(int fromForm);
QCoro::Task<int> GravaCancelamentoSaida(int fromForm);

Posting exitPosting(int fromForm); // GravaSaida's declaration

} // namespace stock
