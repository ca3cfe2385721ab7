/*
 * Fills in the declaration the room selections share, and finds out whether a room between two
 * codes is being rebuilt by reading FILIAIS upward from the first code.
 */
#include "inventory/RoomRangeEntries.h"

#include "stock/RebuildLock.h"
#include "stock/ReconstituiSaldos.h"

#include "data/FileUseGuard.h"
#include "data/files/FILIAIS.h"

#include <algorithm>

namespace inventory {

shell::SelectionDeclaration roomSelection(const char *procedure, const char *title)
{
    shell::SelectionDeclaration d;
    d.procedure = QString::fromLatin1(procedure);
    d.title = QString::fromUtf8(title);
    d.files = {&data::FILIAIS};
    return d;
}

QString roomsUnderRebuild(int64_t first, int64_t last)
{
    using data::FILIAIS;
    const QString station = stock::rebuildStation();
    const data::FileUseGuard use{&FILIAIS};
    auto &fil = FILIAIS.rec();
    // Clamped before the sixteen-bit cast: a first of -5 starts at 0, where the cast alone would
    // start at 65531.
    fil.CODIGOFILIAL = quint16(std::clamp<int64_t>(first, 0, 65535));
    FILIAIS.set(fil.CHAVE_01);
    while (FILIAIS.next() && fil.CODIGOFILIAL <= last)
        if (stock::RebuildLock::busy(fil.CODIGOFILIAL, station))
            return stock::RebuildLock::busyMessage();
    return {};
}

} // namespace inventory
