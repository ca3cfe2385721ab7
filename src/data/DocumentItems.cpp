/*
 * Walks the item rows of one purchase or exit. A caller seeks once, then calls nextItemOf until it
 * is false; both work on the item file's one buffer and position, so moving that file in between
 * breaks the walk. Two templates hold the logic, and member pointers tell them which field is the
 * party on each side.
 */
#include "data/DocumentItems.h"

#include "platform/rt/Text.h"

namespace data {

namespace {

// The items' key: room, party, number and series; `party` names the item's field.
template <class Item, class Document, class Party>
bool itemOf(const Item &item, Party Item::*party, const Document &doc, Party Document::*docParty)
{
    // All four parts must agree; series "a1" and "A1" match, since case is ignored.
    return item.CODIGOFILIAL == doc.CODIGOFILIAL && item.*party == doc.*docParty &&
           item.NUMERONOTAF == doc.NUMERONOTAF &&
           rt::compareNoCase(item.SERIE.clipped(), doc.SERIE.clipped()) == 0;
}

template <class Item, class Document, class Party>
void seek(files::File<Item> &file, Party Item::*party, const Document &doc,
          Party Document::*docParty)
{
    auto &item = file.rec();
    // Cleared first so that no field of an earlier row stays in the buffer beside the four key
    // fields.
    item.clear();
    item.CODIGOFILIAL = doc.CODIGOFILIAL;
    item.*party = doc.*docParty;
    item.NUMERONOTAF = doc.NUMERONOTAF;
    item.SERIE = doc.SERIE;
    file.setEqual(item.CHAVE_01); // the document's items alone
}

} // namespace

bool isItemOf(const MoventraRecord &item, const ComprasRecord &purchase)
{
    return itemOf(item, &MoventraRecord::FORNECEDOR, purchase, &ComprasRecord::FORNECE);
}

bool isItemOf(const MovvendaRecord &item, const VendasRecord &exit)
{
    return itemOf(item, &MovvendaRecord::CODIGOCLIENTE, exit, &VendasRecord::CODIGOCLIENTE);
}

void seekItemsOf(const ComprasRecord &purchase)
{
    seek(MOVENTRA, &MoventraRecord::FORNECEDOR, purchase, &ComprasRecord::FORNECE);
}

void seekItemsOf(const VendasRecord &exit)
{
    seek(MOVVENDA, &MovvendaRecord::CODIGOCLIENTE, exit, &VendasRecord::CODIGOCLIENTE);
}

bool nextItemOf(const ComprasRecord &purchase)
{
    return MOVENTRA.next() && isItemOf(MOVENTRA.rec(), purchase);
}

bool nextItemOf(const VendasRecord &exit)
{
    return MOVVENDA.next() && isItemOf(MOVVENDA.rec(), exit);
}

} // namespace data
