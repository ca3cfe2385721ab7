/*
 * Gives the purchase forms their postings as awaitable tasks. The document's posting is put
 * together here from its own steps, while the item and cancellation postings come from the
 * MovementPostings template for the purchase side; all of them run through the same await helper.
 */
#include "stock/PurchasePostings.h"

#include "stock/MovementPostings.h"
#include "stock/MovementSides.h"

#include "data/files/COMPRAS.h"
#include "data/files/LASTLANC.h"

namespace stock {

namespace {

// The posting date is touched only once the document has been added; a failed add ends the steps
// there.
bool purchaseSteps(PostingRun &run)
{
    return run.add(data::COMPRAS) && run.postingDate(data::COMPRAS.rec().DATAMOVIMENTO);
}

// Takes the posting by value so that the coroutine's frame owns it: the callers pass temporaries,
// which are gone while the task may still be waiting.
QCoro::Task<int> await(Posting posting)
{
    const int result = co_await post(posting);
    co_return result;
}

} // namespace

Posting purchasePosting()
{
    Posting p;
    p.label = QStringLiteral("COMPRAS");
    p.taken = {&data::LASTLANC};
    p.written = {&data::COMPRAS, &data::LASTLANC};
    p.steps = purchaseSteps;
    // Reads the room from the buffer when called, not when the posting is built.
    p.room = [] { return quint32(data::COMPRAS.rec().CODIGOFILIAL); };
    return p;
}

QCoro::Task<int> GravaCompra()
{
    return await(purchasePosting());
}

QCoro::Task<int> GravaCompraItem(int fromForm)
{
    return await(MovementPostings<PurchaseSide>::item(fromForm));
}

QCoro::Task<int> GravaCancelamentoCompraItem(int fromForm)
{
    return await(MovementPostings<PurchaseSide>::itemCancellation(fromForm));
}

QCoro::Task<int> GravaCancelamentoCompra(int fromForm)
{
    return await(MovementPostings<PurchaseSide>::documentCancellation(fromForm));
}

} // namespace stock
