/*
 * Registers the stock-room browse under the name callers use to open it.
 */
#include "rooms/RoomsProcedures.h"

#include "rooms/PesquisaTrevolandimes.h"

#include "platform/win/NamedProcedures.h"

namespace rooms {

void registerProcedures()
{
    win::NamedProcedures::add(QStringLiteral("PesquisaTrevolandimes"), PesquisaTrevolandimes);
}

} // namespace rooms
