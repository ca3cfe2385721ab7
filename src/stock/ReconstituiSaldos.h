#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace stock {

// The selection of the stock room and period whose positions and stocks are rebuilt,
// then the rebuild itself.
QCoro::Task<> ReconstituiSaldos();

// The rebuild of Numero1 from Data1 to Data2, with its own work folder; a failure shows
// its message and that the rebuild must run again.
QCoro::Task<> runBalanceRebuild();

// This process on this station, as the run lock names its holder.
QString rebuildStation();

void registerProcedures();

} // namespace stock
