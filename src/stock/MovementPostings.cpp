/*
 * Holds the steps for storing an item, cancelling one and cancelling a whole document, written
 * once for purchases and exits, with the Side supplying files, prices and directions. Each public
 * method only builds a declaration; the steps run later, inside the frame's transaction, and work
 * on the record buffers the form left filled. Steps are chained so that the first failure stops
 * the rest. Item entries use the document's day, cancellations the day in DataMov.
 */
#include "stock/MovementPostings.h"
#include "stock/PurchasePrices.h"

#include "stock/MovementSides.h"
#include "stock/StockGlobals.h"

#include "data/files/ABERTURA.h"
#include "data/files/CANCELA1.h"
#include "data/files/LASTLANC.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"

#include "data/DocumentItems.h"
#include "platform/rt/DayDigits.h"

namespace stock {

namespace {

using data::ABERTURA;
using data::CANCELA1;
using data::LASTLANC;
using data::POSESTOK;
using data::PRODUTO;

int32_t cancellationDay()
{
    return rt::dayFromDigits(dataMov());
}

// Builds the movement from the document and item buffers, so both must hold the right records when
// it is called. The quantity stays positive for a cancellation as well: the direction passed in is
// what reverses it.
template <class Side> DayMovement movementOf(int32_t day, DayMovement::Direction direction)
{
    auto &doc = Side::document().rec();
    auto &item = Side::item().rec();
    DayMovement m;
    m.stockRoom = doc.CODIGOFILIAL;
    m.product = item.CODIGOPRODUTO.clipped();
    m.day = day;
    m.quantity = item.QUANTIDADE.value();
    m.unitPrice = Side::unitPrice(item);
    m.direction = direction;
    // A purchase item's own entry moves the cost price; its cancellation never lowers it.
    if constexpr (std::is_same_v<Side, PurchaseSide>)
        if (direction == Side::itemDirection) {
            m.costEffect = isInvoiceItem(item) ? DayMovement::SetsCost : DayMovement::RaisesCost;
            m.costPrice = costPriceOf(item.PRECOCUSTO);
        }
    return m;
}

// Marks the item in the buffer and stores it; the item must be the current record, as only the
// mark and the day are filled in here.
template <class Side> bool markItem(PostingRun &run, int32_t day)
{
    auto &item = Side::item().rec();
    item.CANCELADA = "C";
    item.DATACANCELA = day;
    return run.put(Side::item(), item.CHAVE_01);
}

// Adds one CANCELA1 row per cancelled item, so a document cancelled with three live items leaves
// three rows.
template <class Side> bool logCancellation(PostingRun &run)
{
    auto &doc = Side::document().rec();
    auto &item = Side::item().rec();
    auto &can = CANCELA1.rec();
    can.clear();
    can.CODIGOFILIAL = static_cast<quint16>(doc.CODIGOFILIAL);
    can.FORNECEDOR = static_cast<quint32>(Side::party(doc));
    can.NUMERONOTAF = static_cast<quint32>(doc.NUMERONOTAF);
    can.SERIE = doc.SERIE.text();
    can.CODIGOPRODUTO = item.CODIGOPRODUTO.text();
    can.DATACANCELA = dataMov(); // the eight characters as the window left them
    return run.add(CANCELA1);
}

// The product of the item, read again (watched) inside the transaction, by the key
// that ignores the code's case (an imported item may spell it otherwise).
template <class Side> bool readProduct(PostingRun &run)
{
    auto &pro = PRODUTO.rec();
    pro.CODIGOFILIAL = static_cast<quint16>(Side::document().rec().CODIGOFILIAL);
    pro.CODIGOPRODUTO = Side::item().rec().CODIGOPRODUTO.text();
    return run.read(PRODUTO, pro.CHAVE_05);
}

template <class Side> bool itemSteps(PostingRun &run)
{
    auto &doc = Side::document().rec();
    const int32_t day = doc.DATAMOVIMENTO;
    // The document is stored with the totals already in its buffer, and the product with the stock
    // already in its own; nothing here computes either.
    return run.add(Side::item()) && run.put(Side::document(), doc.CHAVE_01) &&
           run.dayPosition(movementOf<Side>(day, Side::itemDirection)) &&
           run.put(PRODUTO, PRODUTO.rec().CHAVE_01) && run.postingDate(day);
}

template <class Side> bool itemCancellationSteps(PostingRun &run)
{
    auto &doc = Side::document().rec();
    auto &item = Side::item().rec();
    const int32_t day = cancellationDay();
    if (!markItem<Side>(run, day) || !logCancellation<Side>(run))
        return false;
    // Both totals go down by the same value: a purchase item of 100 with IPI of 10 takes 110 off
    // each, an exit item of 100 takes 100.
    const rt::Decimal value = Side::cancelledValue(item);
    if (!run.assign(doc.VALORNOTAFISCAL, doc.VALORNOTAFISCAL.value() - value, Side::document()) ||
        !run.assign(doc.VALORTOTALNF, doc.VALORTOTALNF.value() - value, Side::document()) ||
        !run.put(Side::document(), doc.CHAVE_01))
        return false;
    // The product has to be read before its stock is moved, since the read replaces the buffer,
    // and put afterwards, so that the stored record carries the new stock.
    return readProduct<Side>(run) && run.moveStock(Side::cancelOperation, item.QUANTIDADE) &&
           run.dayPosition(movementOf<Side>(day, Side::cancelDirection)) &&
           run.put(PRODUTO, PRODUTO.rec().CHAVE_01) && run.postingDate(day);
}

// Marks the document first, then walks its items by key and reverses each live one as a single
// cancellation would, but leaves the document's totals alone. The posting date is recorded once,
// after the last item.
template <class Side> bool documentCancellationSteps(PostingRun &run)
{
    auto &doc = Side::document().rec();
    auto &item = Side::item().rec();
    const int32_t day = cancellationDay();
    doc.CANCELADA = "C";
    doc.DATACANCELA = day;
    if (!run.put(Side::document(), doc.CHAVE_01))
        return false;
    data::seekItemsOf(doc);
    while (run.next(Side::item())) {
        // The key order runs on into the next document's items, so the first one that is not ours
        // ends the walk.
        if (!data::isItemOf(item, doc))
            break;
        // Skipping these keeps stock from being given back twice. Purchases skip an item with any
        // mark, exits only one marked C.
        if (Side::passedOver(item))
            continue;
        if (!markItem<Side>(run, day) || !logCancellation<Side>(run) || !readProduct<Side>(run) ||
            !run.moveStock(Side::cancelOperation, item.QUANTIDADE) ||
            !run.dayPosition(movementOf<Side>(day, Side::cancelDirection)) ||
            !run.put(PRODUTO, PRODUTO.rec().CHAVE_01))
            return false;
    }
    // The loop also ends when a read fails, so a failure must be told apart from the plain end of
    // the items before the date is posted.
    return !run.failed() && run.postingDate(day);
}

} // namespace

template <class Side> Posting MovementPostings<Side>::item(int fromForm)
{
    Posting p;
    p.label = Side::item().label();
    // The item file, which gives the posting its label, is among the written files but not among
    // the taken ones; the cancellations follow the same pattern with their own label's file.
    p.taken = {&Side::document(), &PRODUTO, &POSESTOK, &LASTLANC, &ABERTURA};
    p.written = {&Side::item(), &Side::document(), &PRODUTO, &POSESTOK, &LASTLANC};
    p.fromForm = fromForm;
    p.room = [] { return quint32(Side::document().rec().CODIGOFILIAL); };
    p.steps = itemSteps<Side>;
    return p;
}

template <class Side> Posting MovementPostings<Side>::itemCancellation(int fromForm)
{
    Posting p;
    p.label = Side::item().label();
    p.taken = {&Side::document(), &PRODUTO, &CANCELA1, &LASTLANC, &POSESTOK, &ABERTURA};
    p.written = {&Side::item(), &CANCELA1, &Side::document(), &PRODUTO, &LASTLANC, &POSESTOK};
    p.fromForm = fromForm;
    // The room is read from the document buffer when the frame calls this, so the buffer must
    // still hold the document then.
    p.room = [] { return quint32(Side::document().rec().CODIGOFILIAL); };
    p.steps = itemCancellationSteps<Side>;
    return p;
}

template <class Side> Posting MovementPostings<Side>::documentCancellation(int fromForm)
{
    Posting p;
    p.label = Side::document().label();
    // Here the document gives the label, so the item file is taken in its place.
    p.taken = {&Side::item(), &PRODUTO, &CANCELA1, &POSESTOK, &LASTLANC, &ABERTURA};
    p.written = {&Side::document(), &Side::item(), &PRODUTO, &CANCELA1, &LASTLANC, &POSESTOK};
    p.fromForm = fromForm;
    p.room = [] { return quint32(Side::document().rec().CODIGOFILIAL); };
    p.steps = documentCancellationSteps<Side>;
    return p;
}

// The templates are defined in this source file, so other files can link only to the sides
// instantiated here; a further side needs its own line.
template struct MovementPostings<PurchaseSide>;
template struct MovementPostings<ExitSide>;

} // namespace stock
