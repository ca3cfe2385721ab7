/*
 * Gives a product that arrives with a stock its opening record and that day's position, then
 * brings the product in line with its latest position. writeOpening goes in that order, since each
 * step starts from the figures of the one before; openingRefused applies the same opensDay test,
 * so it refuses only where something would be written. Both work on the PRODUTO record in the
 * buffer. A false return can leave earlier writes behind, which the caller's transaction must
 * undo.
 */
#include "stock/OpeningPosition.h"

#include "stock/Carry.h"
#include "stock/DayPositionRecord.h"
#include "stock/DayRule.h"
#include "stock/RebuildLock.h"
#include "stock/RestOpening.h"

#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"

#include "platform/files/FileErrors.h"

namespace stock {

namespace {

// No file operation failed here, so the error is set by hand for the caller to find as the current
// one.
bool failOverflow()
{
    files::setFileError(files::DriverError, QStringLiteral("estouro"),
                        QStringLiteral("Saldo não cabe em POSE:SALDO"));
    return false;
}

// A stock of 0 where the room holds no earlier position of the product writes nothing.
bool opensDay(int32_t day)
{
    // A position on `day` itself counts too, not only those before it.
    const auto &pro = data::PRODUTO.rec();
    return !pro.ESTOQUEATUAL.value().isZero() ||
           positionAtOrBefore(static_cast<quint16>(pro.CODIGOFILIAL.value()),
                              pro.CODIGOPRODUTO.clipped(), day)
               .has_value();
}

} // namespace

bool openingRefused(int32_t day)
{
    return opensDay(day) && RebuildLock::busy(data::PRODUTO.rec().CODIGOFILIAL.value(), QString());
}

rt::Decimal openingAverage()
{
    const auto &pro = data::PRODUTO.rec();
    // An average of 0 or less counts as none: 0 with a cost price of 12.50 gives 12.50, while 8.00
    // gives 8.00.
    const rt::Decimal own = pro.PRECOCUSTOMEDIO.value();
    return own > rt::Decimal() ? own : pro.PRECOCUSTO.value();
}

bool writeOpening(int32_t day, std::optional<rt::Decimal> average)
{
    const auto &pro = data::PRODUTO.rec();
    const auto room = static_cast<quint16>(pro.CODIGOFILIAL.value());
    const QString product = pro.CODIGOPRODUTO.clipped();
    if (!opensDay(day))
        return true;
    const rt::Decimal cost = average ? *average : openingAverage();
    if (!writeOpeningRecord(room, product, day, pro.ESTOQUEATUAL.value(), pro.PRECOCUSTO.value(),
                            cost, OpeningOrigin::arrival()))
        return false;

    const rt::Decimal size(static_cast<quint32>(pro.QUANTEMBALAGEM));
    auto &pose = data::POSESTOK.rec();
    // Three results: empty when the read failed, false for a cleared new record, true for a stored
    // one, whose movements are kept and which is rewritten rather than added.
    const auto found = getOrClearPosition(room, product, day);
    if (!found)
        return false;
    // With packages of one, an arriving stock of 20 and a day of 5 in and 3 out ends at 22.
    const auto end = closeDay({pro.ESTOQUEATUAL.value(), cost}, DaySums::of(pose), size);
    // Checked before the fields are assigned, so that a figure too large is refused instead of
    // stored.
    if (!end || !end->balance.fitsIn(pose.SALDO.digits(), pose.SALDO.places()) ||
        !end->average.fitsIn(pose.PRECOCUSTOMEDIO.digits(), pose.PRECOCUSTOMEDIO.places()))
        return failOverflow();
    pose.SALDO = end->balance;
    pose.PRECOCUSTOMEDIO = end->average;
    pose.PRECOCUSTO = pro.PRECOCUSTO.value();
    if (!(*found ? data::POSESTOK.put() : data::POSESTOK.add()))
        return false;
    bool stoppedAtOpening = false;
    auto latest = carryOn(room, product, day, *end, size, &stoppedAtOpening);
    if (!latest)
        return false;
    // The carry ended before the later opening, so its last day is not the product's newest; that
    // one is looked up without a day limit.
    if (stoppedAtOpening)
        if (const auto newest = positionAtOrBefore(room, product))
            latest = newest->end;
    // One stock and one average: the latest position's.
    auto &stored = data::PRODUTO.rec();
    if (stored.ESTOQUEATUAL.value() == latest->balance &&
        stored.PRECOCUSTOMEDIO.value() == latest->average)
        return true;
    stored.ESTOQUEATUAL = latest->balance;
    stored.PRECOCUSTOMEDIO = latest->average;
    return data::PRODUTO.put();
}

} // namespace stock
