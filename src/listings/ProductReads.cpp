/*
 * Fetches the records a product refers to, one function per file. Each takes the code from the
 * current PRODUTO buffer, so a product must have been read first, and replaces whatever its target
 * buffer held.
 */
#include "listings/ProductReads.h"

#include "data/files/FILIAIS.h"
#include "data/files/FORNECE.h"
#include "data/files/GRUPO.h"
#include "data/files/PRODUTO.h"

namespace listings {

using data::FILIAIS;
using data::FORNECE;
using data::GRUPO;
using data::PRODUTO;

void readStockRoom()
{
    const qint64 room = PRODUTO.rec().CODIGOFILIAL;
    auto &fil = FILIAIS.rec();
    fil.clear();
    // A stock-room code is a USHORT: a wider one names no stock room.
    if (room > 65535)
        return;
    fil.CODIGOFILIAL = uint16_t(room);
    // A failed search leaves the code just set in the buffer, hence the second clear.
    if (!FILIAIS.get(fil.CHAVE_01))
        fil.clear();
}

void readProductGroup()
{
    const uint32_t group = PRODUTO.rec().CODIGOGRUPO;
    auto &gru = GRUPO.rec();
    gru.clear();
    gru.CODIGOGRUPO = group;
    if (!GRUPO.get(gru.CHAVE_01))
        gru.clear();
}

void readSupplier()
{
    const uint32_t supplier = PRODUTO.rec().CODIGOFORNE;
    auto &forn = FORNECE.rec();
    forn.clear();
    forn.CODIGOFORNE = supplier;
    if (!FORNECE.get(forn.CHAVE_01))
        forn.clear();
}

} // namespace listings
