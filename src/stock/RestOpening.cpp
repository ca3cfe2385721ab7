/*
 * Writes and reads openings: ABERTURA records that state what balance, cost and average a product
 * starts a day from. They hold stock or costs that no movement explains, or fix a day's start when
 * what came before it is to be dropped or folded in. An opening is paired with a POSESTOK position
 * for its day, except where the cost alone is kept. The functions share the files' global record
 * buffers, so values are copied out before the next lookup reuses a buffer.
 */
#include "stock/RestOpening.h"

#include "stock/CalculaEstoque.h"
#include "stock/Carry.h"
#include "stock/DayPositionRecord.h"
#include "stock/RebuiltProduct.h"

#include "data/files/ABERTURA.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"

#include "platform/files/FileErrors.h"

#include "platform/files/Peek.h"
#include "platform/rt/DayDate.h"

namespace stock {

int32_t firstOpeningDay()
{
    static const int32_t day = rt::makeDate(1, 1, 1801);
    return day;
}

bool writeOpeningRecord(quint32 room, const QString &product, int32_t day,
                        const rt::Decimal &quantity, const rt::Decimal &cost,
                        const rt::Decimal &average, const OpeningOrigin &origin)
{
    auto &abe = data::ABERTURA.rec();
    // An empty result is a failed lookup, true a stored record to rewrite, false a new one to add.
    // Quantity, cost and average are set after the lookup, so they replace what a stored record
    // held.
    const auto found = getOrClear(data::ABERTURA, abe.CHAVE_01, [&] {
        abe.clear();
        abe.CODIGOFILIAL = static_cast<quint16>(room);
        abe.CODIGOPRODUTO = product;
        abe.DATA = day;
        origin.storeInto(abe);
    });
    if (!found)
        return false;
    abe.QUANTIDADE = quantity;
    abe.PRECOCUSTO = cost;
    abe.PRECOCUSTOMEDIO = average;
    return *found ? data::ABERTURA.put() : data::ABERTURA.add();
}

// Writes an opening of zero quantity and zero average, and no position: the record carries the
// cost price and adds no stock.
bool keepCostBeforeEveryMovement(quint32 room, const QString &product, const rt::Decimal &cost)
{
    return writeOpeningRecord(room, product, firstOpeningDay(), rt::Decimal(), cost, rt::Decimal(),
                              OpeningOrigin::unexplained());
}

// Empty when that first day has no opening, so a kept cost of zero stays distinct from no cost
// kept.
std::optional<rt::Decimal> costKeptBeforeEveryMovement(quint32 room, const QString &product)
{
    const OpeningsFrom first = openingsFrom(room, product, firstOpeningDay());
    if (!first.ofDay)
        return std::nullopt;
    return first.ofDayCost;
}

namespace {

// The day's position as its opening alone gives it.
bool writeOpeningPosition(quint32 room, const QString &product, int32_t day,
                          const rt::Decimal &quantity, const rt::Decimal &cost,
                          const rt::Decimal &average)
{
    auto &pose = data::POSESTOK.rec();
    const auto found = getOrClearPosition(room, product, day);
    if (!found)
        return false;
    pose.SALDO = quantity;
    pose.PRECOCUSTO = cost;
    pose.PRECOCUSTOMEDIO = average;
    return *found ? data::POSESTOK.put() : data::POSESTOK.add();
}

} // namespace

// The position is written only after the opening succeeds. A rebuild uses this when the first
// opening day lies outside its period; inside it, the position is among the rebuilt days.
bool writeRestOpening(quint32 room, const QString &product, const rt::Decimal &quantity,
                      const rt::Decimal &cost, const rt::Decimal &average)
{
    const int32_t day = firstOpeningDay();
    return writeOpeningRecord(room, product, day, quantity, cost, average,
                              OpeningOrigin::unexplained()) &&
           writeOpeningPosition(room, product, day, quantity, cost, average);
}

bool keepDayStart(quint32 room, const QString &product, int32_t day, const OpeningOrigin &origin)
{
    if (openingOf(room, product, day))
        return true; // the product opens that day already
    auto &pose = data::POSESTOK.rec();
    pose.CODIGOFILIAL = static_cast<quint16>(room);
    pose.CODIGOPRODUTO = product;
    // The latest position up to the day before holds the balance this day starts from.
    pose.ULTIMAATUALIZACAO = day - 1;
    if (!files::peekPreviousWithin(data::POSESTOK, pose.CHAVEPRODUTO, productComponents,
                                   {&pose.SALDO, &pose.PRECOCUSTO, &pose.PRECOCUSTOMEDIO}))
        return true; // nothing before it to keep
    const rt::Decimal balance = pose.SALDO, cost = pose.PRECOCUSTO, average = pose.PRECOCUSTOMEDIO;
    if (!writeOpeningRecord(room, product, day, balance, cost, average, origin))
        return false;
    const auto found = getOrClearPosition(room, product, day);
    if (!found)
        return false;
    // A position already there keeps its own balance and sums; a missing one is added holding just
    // the start.
    if (*found)
        return true;
    pose.SALDO = balance;
    pose.PRECOCUSTO = cost;
    pose.PRECOCUSTOMEDIO = average;
    return data::POSESTOK.add();
}

// Folds one movement of `day` into that day's opening, so the movement's own record is no longer
// needed to reach the same balance.
bool carryIntoOpening(quint32 room, const QString &product, int32_t day, DaySums::Kind kind,
                      const rt::Decimal &quantity, const rt::Decimal &unitPrice,
                      const OpeningOrigin &origin)
{
    auto &pose = data::POSESTOK.rec();
    const auto stored = getOrClearPosition(room, product, day);
    if (!stored)
        return false;
    if (!*stored)
        return true; // the movement left no day to keep
    // Copied now, because the lookup of the earlier position below reuses this record.
    DaySums sums = DaySums::of(pose);
    auto start = openingOf(room, product, day);
    rt::Decimal cost;
    if (start) {
        // openingOf leaves its record in the ABERTURA buffer; the cost is taken before
        // writeOpeningRecord fills that buffer again.
        cost = data::ABERTURA.rec().PRECOCUSTO.value();
    } else {
        pose.CODIGOFILIAL = static_cast<quint16>(room);
        pose.CODIGOPRODUTO = product;
        pose.ULTIMAATUALIZACAO = day - 1;
        if (!files::peekPreviousWithin(data::POSESTOK, pose.CHAVEPRODUTO, productComponents,
                                       {&pose.SALDO, &pose.PRECOCUSTO, &pose.PRECOCUSTOMEDIO}))
            return true; // the day started from nothing: no record to carry it
        start = DayStart{pose.SALDO.value(), pose.PRECOCUSTOMEDIO.value()};
        cost = pose.PRECOCUSTO.value();
    }
    auto &pro = data::PRODUTO.rec();
    pro.clear();
    pro.CODIGOFILIAL = static_cast<quint16>(room);
    pro.CODIGOPRODUTO = product;
    const rt::Decimal size = data::PRODUTO.get(pro.CHAVE_05)
                                 ? rt::Decimal(static_cast<quint32>(pro.QUANTEMBALAGEM))
                                 : rt::Decimal(1);
    const bool in = kind == DaySums::In;
    // What enters the start leaves the sums, so the day ends at the same balance. With package
    // size 1, a start of 10 and entries of 8, of which 5 are folded in, become a start of 15 and
    // entries of 3: 18 both ways.
    const auto balance = CalculaEstoque(in ? u"+" : u"-", size, quantity, start->balance);
    // The day's sums without it: taken back as a negative movement.
    if (!balance || !sums.add(kind, -quantity, unitPrice, size)) {
        files::setError(files::FileSystemError, packageOverflowMessage());
        return false;
    }
    const rt::Decimal moved = quantity * unitPrice;
    const rt::Decimal worth = start->balance * start->average + (in ? moved : -moved);
    // The average is weighted by value: 10 at 2.00 plus an entry of 5 at 3.00 is worth 35.00, and
    // 35.00 / 15 rounds to 2.33. With no stock left or a negative worth the old average stays:
    // taking out 5 at 5.00 gives 20.00 - 25.00, so 2.00 is kept.
    const rt::Decimal average = *balance > rt::Decimal() && !worth.isNegative()
                                    ? (worth / *balance).rounded(2)
                                    : start->average;
    // The day's position is read again because the buffer may now hold the earlier one's values; a
    // day without a position counts as a failure here.
    if (!writeOpeningRecord(room, product, day, *balance, cost, average, origin) ||
        !getOrClearPosition(room, product, day).value_or(false))
        return false;
    // The day closed from its opening as a rebuild closes it, the days after carried up to
    // the next opening; the product holds the latest.
    const auto end = closeDay({*balance, average}, sums, size);
    // The sums and the closing balance must fit their fields before the position is stored. The
    // opening is already written by now, and returning false does not take it back.
    if (!end || !sums.storeInto(pose) || !end->balance.fitsIn(11, 4)) {
        files::setError(files::FileSystemError, packageOverflowMessage());
        return false;
    }
    pose.SALDO = end->balance;
    pose.PRECOCUSTOMEDIO = end->average;
    // The order matters: carryThrough may change the later positions, and the product then takes
    // its stock, average and cost from the latest of them.
    return data::POSESTOK.put() && carryThrough(room, product, day, size) &&
           RebuiltProduct::takeLatestPosition(room, product);
}

} // namespace stock
