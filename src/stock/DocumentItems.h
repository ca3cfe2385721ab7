#pragma once

#include "stock/MovementSides.h"

#include "data/DocumentItems.h"
#include "data/files/ABERTURA.h"
#include "data/files/WORK_3.h"

#include <QByteArray>

namespace stock {

// Reads the items of the document in the Side's document buffer in key order and calls
// `each` (bool()) for every one, with the item in its buffer; stops and answers false as
// soon as `each` does. The items are all read before the first call: a
// write in `each` would make the file read its rows anew.
template <class Side, class Each> bool forEachItem(Each &&each)
{
    const auto &doc = Side::document().rec();
    auto &item = Side::item().rec();
    data::seekItemsOf(doc);
    // The item images one after the other (the item files have no memos).
    const qsizetype size = item.size();
    QByteArray images;
    while (data::nextItemOf(doc))
        images.append(item.data(), size);
    for (qsizetype at = 0; at < images.size(); at += size) {
        item.setImage(QByteArrayView(images.constData() + at, size));
        if (!each())
            return false;
    }
    return true;
}

// As forEachItem, for the items that no mark cancels (any mark, not only the ones the
// postings pass over).
template <class Side, class Each> bool forEachLiveItem(Each &&each)
{
    auto &item = Side::item().rec();
    return forEachItem<Side>([&] { return !item.CANCELADA.isBlank() || each(); });
}

// The WORK_3 row of the item in the Side's buffers, cleared first: the document's room
// and days, the item's number, product and quantity, an entry of a purchase (with its
// series) or an exit (the series left blank).
template <class Side> void fillItemRow(int operation)
{
    const auto &doc = Side::document().rec();
    auto &item = Side::item().rec();
    auto &wk = data::WORK_3.rec();
    wk.clear();
    wk.CODIGOFILIAL = doc.CODIGOFILIAL;
    wk.DATAMOVIMENTO = doc.DATAMOVIMENTO;
    wk.DATAEMISSAO = doc.DATAEMISSAO;
    wk.NUMERONOTAF = item.NUMERONOTAF;
    wk.CODIGOPRODUTO = item.CODIGOPRODUTO;
    wk.OPERACAO = operation;
    if constexpr (Side::itemDirection == DayMovement::Entry) {
        wk.SERIE = item.SERIE;
        wk.ENTRADAS = item.QUANTIDADE;
    } else {
        wk.SAIDAS = item.QUANTIDADE;
    }
}

// The WORK_3 row of the opening in the ABERTURA buffer, cleared first: its quantity
// entering on its day under `operation`.
inline void fillOpeningRow(int operation)
{
    const auto &abe = data::ABERTURA.rec();
    auto &wk = data::WORK_3.rec();
    wk.clear();
    wk.CODIGOFILIAL = abe.CODIGOFILIAL;
    wk.DATAMOVIMENTO = abe.DATA;
    wk.DATAEMISSAO = abe.DATA;
    wk.CODIGOPRODUTO = abe.CODIGOPRODUTO;
    wk.OPERACAO = operation;
    wk.ENTRADAS = abe.QUANTIDADE;
}

} // namespace stock
