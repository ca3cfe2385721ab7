/*
 * Runs the locked rebuild once for each room with positions, one after the other, and passes every
 * gathered product on with its room number.
 */
#include "stock/EveryRoomGathering.h"

#include "stock/BalanceRebuild.h"
#include "stock/PositionRooms.h"
#include "stock/ReconstituiSaldos.h"

namespace stock {

QCoro::Task<bool> writeEveryRoomsProducts(int32_t lastDay, GatheredProductWriter write)
{
    for (const quint32 room : roomsWithPositions()) {
        const auto done =
            co_await runLockedRebuild(room, 0, lastDay, [room, &write](BalanceRebuild &run) {
                run.productWriter = [room, &write](const QString &code, const DayBalances &days,
                                                   QString &failure) {
                    return write(room, code, days, failure);
                };
            });
        // An empty result counts as a failure too, and the rooms after it are not started.
        if (!done.value_or(false))
            co_return false;
    }
    co_return true;
}

} // namespace stock
