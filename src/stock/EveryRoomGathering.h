#pragma once

#include "stock/DayBalances.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>

namespace stock {

// What a one-time conversion does with one product's gathered days (false with `failure`
// set stops the run).
using GatheredProductWriter = std::function<bool(quint32 room, const QString &code,
                                                 const DayBalances &days, QString &failure)>;

// Room by room (each room with positions), the rebuild's gathering over `lastDay` and
// every day before it, each product handed to `write` in the slices' transactions, under
// the room's run lock. False when a room did not end well (the user told why).
QCoro::Task<bool> writeEveryRoomsProducts(int32_t lastDay, GatheredProductWriter write);

} // namespace stock
