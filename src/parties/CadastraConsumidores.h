#pragma once

#include <QCoro/QCoroTask>

namespace parties {

// One consumer: insert (also the browse's Copy), change, delete or view; with request
// 8 the search by criteria over the consumers (answers 2, 11 or 13).
QCoro::Task<> CadastraConsumidores();

} // namespace parties
