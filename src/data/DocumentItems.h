#pragma once

#include "data/files/COMPRAS.h"
#include "data/files/MOVENTRA.h"
#include "data/files/MOVVENDA.h"
#include "data/files/VENDAS.h"

namespace data {

// A document's items: those of its room, party and number whose series is the
// document's but for case, as the items' key compares it (a purchase's in MOVENTRA,
// an exit's in MOVVENDA).
bool isItemOf(const MoventraRecord &item, const ComprasRecord &purchase);
bool isItemOf(const MovvendaRecord &item, const VendasRecord &exit);

// The item file positioned before the document's first item, in the order of its
// CHAVE_01; its buffer is cleared and holds the document's key.
void seekItemsOf(const ComprasRecord &purchase);
void seekItemsOf(const VendasRecord &exit);

// The document's next item into the item file's buffer; false past its last one.
bool nextItemOf(const ComprasRecord &purchase);
bool nextItemOf(const VendasRecord &exit);

} // namespace data
