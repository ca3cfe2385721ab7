#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace stock {

// The selection of the stock room and period whose positions and stocks are rebuilt,
// then the rebuild itself.
QCoro::Task<> ReconstituiSaldos();

// The rebuild of Numero1 from Data1 to Data2, with its own work folder; a failure shows
// its message and that the rebuild must run again.
QCoro::Task<> runBalanceRebuild();

class BalanceRebuild;

// A rebuild of `room` from `from` to `to` under the room's run lock, in a work folder of
// its own; `prepare` sets the run up once the lock is held. While a live run of another
// holds the room, `whileBusy` (when given) waits and says whether to try again; without
// it the refusal is said to the user. Nothing when the lock was refused, else whether
// the run ended done.
QCoro::Task<std::optional<bool>>
runLockedRebuild(quint32 room, int32_t from, int32_t to,
                 std::function<void(BalanceRebuild &)> prepare = {},
                 std::function<QCoro::Task<bool>()> whileBusy = {});

// This process on this station, as the run lock names its holder.
QString rebuildStation();

void registerProcedures();

} // namespace stock
