/*
 * Runs the stock-room browse, keeping its object alive in the coroutine until run finishes.
 */
#include "rooms/PesquisaTrevolandimes.h"

#include "rooms/RoomsBrowse.h"

namespace rooms {

QCoro::Task<> PesquisaTrevolandimes()
{
    RoomsBrowse procedure;
    co_await procedure.run();
}

} // namespace rooms
