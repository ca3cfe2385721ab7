/*
 * Posts a balance adjustment that the form has edited. The steps fetch the stored version, store
 * the edited one, take the old movement out of its day and put the new one in, then save the
 * product and the posting date. They all work on the shared record buffers, so the edited
 * adjustment has to be set aside while the stored one is read.
 */
#include "stock/GravaAcertoBalanco.h"

#include "stock/Posting.h"

#include "data/files/ABERTURA.h"
#include "data/files/ACERTBAL.h"
#include "data/files/LASTLANC.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"

namespace stock {

namespace {

DayMovement::Direction directionOf(const QString &type)
{
    if (type == u"E")
        return DayMovement::Entry;
    if (type == u"S")
        return DayMovement::Exit;
    // A type other than E or S gives no direction, and a stored version without one is not taken
    // out.
    return DayMovement::NoValue;
}

DayMovement movementOf(const data::AcertbalRecord &ace)
{
    DayMovement movement;
    movement.stockRoom = ace.CODIGOFILIAL;
    movement.product = ace.CODIGOPRODUTO.clipped();
    movement.day = ace.DATAMOVIMENTO;
    movement.quantity = ace.QUANTIDADE.value();
    movement.unitPrice = ace.PRECOCUSTO;
    movement.direction = directionOf(ace.TIPOMOVIMENTO.clipped());
    return movement;
}

// A changed adjustment takes its stored version out of that version's day before the new
// one goes in, so the day holds each adjustment once.
bool adjustmentSteps(PostingRun &run)
{
    using namespace data;
    auto &ace = ACERTBAL.rec();
    // The read below overwrites the buffer, so the clerk's values are kept here and put back once
    // the stored movement is copied out.
    const files::InstanceState edited = ACERTBAL.saveState();
    if (!run.read(ACERTBAL, ace.CHAVE_02))
        return false;
    DayMovement stored = movementOf(ace);
    ACERTBAL.restoreState(edited);
    if (!run.put(ACERTBAL, ace.CHAVE_01))
        return false;
    if (stored.direction != DayMovement::NoValue && !stored.quantity.isZero()) {
        // The quantity is negated and the direction kept: an entry of 10 changed to an exit of 4
        // posts an entry of -10 and then an exit of 4, each on its own version's day.
        stored.quantity = -stored.quantity;
        if (!run.dayPosition(stored))
            return false;
    }
    return run.dayPosition(movementOf(ace)) && run.put(PRODUTO, PRODUTO.rec().CHAVE_01) &&
           run.postingDate(ace.DATAMOVIMENTO);
}

} // namespace

QCoro::Task<int> GravaAcertoBalanco(int fromForm)
{
    using namespace data;
    Posting posting;
    posting.label = QStringLiteral("ACERTBAL");
    posting.taken = {&PRODUTO, &LASTLANC, &POSESTOK, &ABERTURA};
    posting.written = {&ACERTBAL, &PRODUTO, &POSESTOK, &LASTLANC};
    posting.fromForm = fromForm;
    posting.steps = adjustmentSteps;
    posting.room = [] { return quint32(ACERTBAL.rec().CODIGOFILIAL); };
    const int result = co_await post(posting);
    co_return result;
}

} // namespace stock
