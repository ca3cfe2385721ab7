#pragma once

#include "stock/MovementSides.h"

#include "data/files/WORK_3.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace stock {

// Reads the items of the document in the Side's document buffer in key order and calls
// `each` (bool()) for every one, with the item in its buffer; stops and answers false as
// soon as `each` does. The series compares without case, as the items' key does, so no
// item of the document is passed over. The items are all read before the first call: a
// write in `each` would make the file read its rows anew.
template <class Side, class Each> bool forEachItem(Each &&each)
{
    auto &doc = Side::document().rec();
    auto &item = Side::item().rec();
    const QString series = doc.SERIE.clipped();
    item.clear();
    item.CODIGOFILIAL = static_cast<quint16>(doc.CODIGOFILIAL);
    Side::party(item) = static_cast<quint32>(Side::party(doc));
    item.NUMERONOTAF = static_cast<quint32>(doc.NUMERONOTAF);
    item.SERIE = series;
    Side::item().set(item.CHAVE_01);
    std::vector<QByteArray> items; // item images: the item files have no memos
    while (Side::item().next() && item.CODIGOFILIAL == doc.CODIGOFILIAL &&
           Side::party(item) == Side::party(doc) && item.NUMERONOTAF == doc.NUMERONOTAF &&
           item.SERIE.clipped().compare(series, Qt::CaseInsensitive) == 0)
        items.push_back(item.image());
    for (const QByteArray &image : items) {
        item.setImage(image);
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
    return forEachItem<Side>([&] { return !item.CANCELADA.clipped().isEmpty() || each(); });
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
    wk.CODIGOPRODUTO = item.CODIGOPRODUTO.clipped();
    wk.OPERACAO = operation;
    if constexpr (Side::itemDirection == DayMovement::Entry) {
        wk.SERIE = item.SERIE.clipped();
        wk.ENTRADAS = item.QUANTIDADE;
    } else {
        wk.SAIDAS = item.QUANTIDADE;
    }
}

} // namespace stock
