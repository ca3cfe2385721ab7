#pragma once

#include <QCoro/QCoroTask>

namespace rooms {

// The stock rooms (FILIAIS) with the products of the highlighted one: maintenance
// window from the menu, lookup with request 4 (the chosen stock room is left in the
// caller's FILIAIS buffer; its PRODUTO buffer is given back untouched).
QCoro::Task<> PesquisaTrevolandimes();

} // namespace rooms
