#pragma once

#include <QCoro/QCoroTask>

namespace inventory {

// The inventory balance report: prints what the balance selection left in WORK_3 (under
// the NAME it gave the file), between the current ranges' Data1 and Data2.
QCoro::Task<> BalancoDosProdutos_7();

} // namespace inventory
