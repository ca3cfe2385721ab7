/*
 * Declares the posting of a new exit and starts the four exit postings. The new exit has its own
 * steps here, which number it from the branch record; the item and the two cancellations take
 * their steps from the declarations shared with purchases. Each is handed to the posting frame and
 * its result returned as it comes.
 */
#include "stock/ExitPostings.h"

#include "stock/MovementPostings.h"
#include "stock/MovementSides.h"

#include "data/files/FILIAIS.h"
#include "data/files/LASTLANC.h"
#include "data/files/VENDAS.h"

namespace stock {

namespace {

// Two stations priming exits of one stock room at once would take the same number
// from FILIAIS: it is taken here, under the transaction's lock, from the stored one.
bool exitSteps(PostingRun &run)
{
    using namespace data;
    auto &ven = VENDAS.rec();
    auto &fil = FILIAIS.rec();
    fil.CODIGOFILIAL = static_cast<quint16>(ven.CODIGOFILIAL);
    if (!run.read(FILIAIS, fil.CHAVE_01))
        return false;
    // Any decimals are dropped before adding: a stored 41.00 gives exit 42.
    const rt::Decimal number = fil.SALDOCAIXA.value().truncated() + 1;
    // The number must fit 32 unsigned bits, so 4294967295 is the last one accepted; past it the
    // posting fails with nothing assigned.
    if (number > rt::Decimal(static_cast<long long>(UINT32_MAX)))
        return run.failNotRepresentable(VENDAS, QStringLiteral("VEN:NUMEROPEDIDO"));
    if (!run.assign(fil.SALDOCAIXA, number, FILIAIS))
        return false;
    ven.NUMEROPEDIDO = number;
    ven.NUMERONOTAF = number;
    return run.put(FILIAIS, fil.CHAVE_01) && run.add(VENDAS) && run.postingDate(ven.DATAMOVIMENTO);
}

// The posting is taken by value so that it lives in this coroutine's frame while post is
// suspended; the callers pass temporaries.
QCoro::Task<int> await(Posting posting)
{
    const int result = co_await post(posting);
    co_return result;
}

} // namespace

Posting exitPosting(int fromForm)
{
    Posting p;
    p.label = QStringLiteral("VENDAS");
    p.taken = {&data::LASTLANC, &data::FILIAIS};
    p.written = {&data::VENDAS, &data::LASTLANC, &data::FILIAIS};
    p.fromForm = fromForm;
    p.steps = exitSteps;
    // Read from the buffer when the frame asks, not when the declaration is built.
    p.room = [] { return quint32(data::VENDAS.rec().CODIGOFILIAL); };
    return p;
}

QCoro::Task<int> GravaSaida(int fromForm)
{
    return await(exitPosting(fromForm));
}

QCoro::Task<int> GravaSaidaItem(int fromForm)
{
    return await(MovementPostings<ExitSide>::item(fromForm));
}

QCoro::Task<int> GravaCancelamentoSaidaItem(int fromForm)
{
    return await(MovementPostings<ExitSide>::itemCancellation(fromForm));
}

QCoro::Task<int> GravaCancelamentoSaida(int fromForm)
{
    return await(MovementPostings<ExitSide>::documentCancellation(fromForm));
}

} // namespace stock
