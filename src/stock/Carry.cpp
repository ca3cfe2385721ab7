#include "stock/Carry.h"

#include "data/files/ABERTURA.h"
#include "data/files/POSESTOK.h"

#include "platform/files/DataFile.h"
#include "platform/files/FileErrors.h"
#include "platform/files/Peek.h"
#include "platform/rt/Text.h"

#include <limits>

namespace stock {

namespace {

constexpr int32_t lastDay = std::numeric_limits<int32_t>::max();

bool sameProduct(quint32 room, const QString &product, quint32 otherRoom, const QString &other)
{
    return room == otherRoom && rt::compareNoCase(product, other) == 0;
}

void failOverflow()
{
    files::setFileError(files::DriverError, QStringLiteral("estouro"),
                        QStringLiteral("Saldo não cabe em POSE:SALDO"));
}

// The opening buffer set on the room, product and day.
auto &openingKey(quint32 room, const QString &product, int32_t day)
{
    auto &abe = data::ABERTURA.rec();
    abe.CODIGOFILIAL = static_cast<quint16>(room);
    abe.CODIGOPRODUTO = product;
    abe.DATA = day;
    return abe;
}

// The cost price of the position in the buffer, from the day before's: true when it
// changes (set in the buffer, for the caller to write). Once a day ends as it did before,
// so do all after it: their figures are read, not figured.
bool carryCost(quint32 room, const QString &product, data::PosestokRecord &pose, CostCarry &cost)
{
    const rt::Decimal stored = pose.PRECOCUSTO.value();
    if (cost.before && *cost.before == cost.end) {
        cost.end = stored;
        cost.before = stored;
        return false;
    }
    if (!cost.prices) // read once; it reads the purchases alone, not the positions
        cost.prices = purchasePricesOf(room, product);
    const auto day = cost.prices->find(pose.ULTIMAATUALIZACAO);
    const rt::Decimal figure =
        day == cost.prices->end() ? cost.end : day->second.costAfter(cost.end);
    cost.before = stored;
    cost.end = figure;
    if (figure == stored)
        return false;
    pose.PRECOCUSTO = figure;
    return true;
}

} // namespace

std::optional<Position> positionAtOrBefore(quint32 room, const QString &product, int32_t day)
{
    auto &pose = data::POSESTOK.rec();
    pose.CODIGOFILIAL = static_cast<quint16>(room);
    pose.CODIGOPRODUTO = product;
    pose.ULTIMAATUALIZACAO = day == 0 ? lastDay : day;
    // Within the room and product: the neighbouring product's rows are never read.
    if (!files::peekPreviousWithin(
            data::POSESTOK, pose.CHAVEPRODUTO, productComponents,
            {&pose.ULTIMAATUALIZACAO, &pose.SALDO, &pose.PRECOCUSTOMEDIO, &pose.PRECOCUSTO}))
        return std::nullopt;
    return Position{pose.ULTIMAATUALIZACAO,
                    {pose.SALDO.value(), pose.PRECOCUSTOMEDIO.value()},
                    pose.PRECOCUSTO.value()};
}

std::optional<DayStart> openingOf(quint32 room, const QString &product, int32_t day)
{
    auto &abe = openingKey(room, product, day);
    if (!data::ABERTURA.get(abe.CHAVE_01))
        return std::nullopt;
    return DayStart{abe.QUANTIDADE.value(), abe.PRECOCUSTOMEDIO.value()};
}

OpeningsFrom openingsFrom(quint32 room, const QString &product, int32_t day)
{
    auto &abe = openingKey(room, product, day);
    // The first opening on or after the day: the day's own, or the next one.
    if (!files::peekNextWithin(data::ABERTURA, abe.CHAVE_01, productComponents,
                               {&abe.DATA, &abe.QUANTIDADE, &abe.PRECOCUSTOMEDIO, &abe.PRECOCUSTO}))
        return OpeningsFrom{std::nullopt, {}, 0};
    if (abe.DATA != day)
        return OpeningsFrom{std::nullopt, {}, abe.DATA};
    return OpeningsFrom{DayStart{abe.QUANTIDADE.value(), abe.PRECOCUSTOMEDIO.value()},
                        abe.PRECOCUSTO.value(), -1};
}

int32_t nextOpeningAfter(quint32 room, const QString &product, int32_t day)
{
    auto &abe = openingKey(room, product, day + 1);
    if (!files::peekNextWithin(data::ABERTURA, abe.CHAVE_01, productComponents, {&abe.DATA}))
        return 0;
    return abe.DATA;
}

std::optional<Position> countedAfter(quint32 room, const QString &product, int32_t day)
{
    const int32_t opening = nextOpeningAfter(room, product, day);
    if (opening == 0)
        return std::nullopt;
    const auto newest = positionAtOrBefore(room, product);
    if (!newest || newest->day < opening)
        return std::nullopt;
    return newest;
}

bool carryThrough(quint32 room, const QString &product, int32_t afterDay,
                  const rt::Decimal &packageSize)
{
    const auto from = positionAtOrBefore(room, product, afterDay);
    if (!from)
        return true;
    // What the days after it ended with before is not known here: each is figured again.
    CostCarry cost{from->cost, std::nullopt, std::nullopt};
    return bool(carryOn(room, product, afterDay, from->end, packageSize, nullptr, -1, &cost));
}

std::optional<DayEnd> carryOn(quint32 room, const QString &product, int32_t afterDay,
                              const DayEnd &from, const rt::Decimal &packageSize,
                              bool *stoppedAtOpening, int32_t nextOpening, CostCarry *cost)
{
    if (stoppedAtOpening)
        *stoppedAtOpening = false;
    auto &pose = data::POSESTOK.rec();
    pose.CODIGOFILIAL = static_cast<quint16>(room);
    pose.CODIGOPRODUTO = product;
    pose.ULTIMAATUALIZACAO = afterDay + 1;
    DayEnd last = from;
    // Usually no later position: found so, without reading the rows that follow (another
    // product's).
    if (!files::peekNextWithin(data::POSESTOK, pose.CHAVEPRODUTO, productComponents,
                               {&pose.ULTIMAATUALIZACAO}))
        return files::errorCode() == files::RecordNotAvailable ? std::optional(last) : std::nullopt;
    pose.ULTIMAATUALIZACAO = afterDay + 1;
    data::POSESTOK.setWithin(pose.CHAVEPRODUTO, productComponents); // this product's alone
    int32_t stop = nextOpening; // else looked up once a later position shows
    for (;;) {
        if (!data::POSESTOK.next()) {
            if (files::errorCode() != files::RecordNotAvailable)
                return std::nullopt;
            return last;
        }
        if (!sameProduct(room, product, pose.CODIGOFILIAL, pose.CODIGOPRODUTO.clipped()))
            return last;
        if (stop < 0)
            stop = nextOpeningAfter(room, product, afterDay);
        // An opening starts its day afresh: what it follows no longer counts.
        if (stop != 0 && pose.ULTIMAATUALIZACAO >= stop) {
            if (stoppedAtOpening)
                *stoppedAtOpening = true;
            return last;
        }
        const bool costMoves = cost && carryCost(room, product, pose, *cost);
        const auto end = closeDay({last.balance, last.average}, DaySums::of(pose), packageSize);
        if (!end || !end->balance.fitsIn(pose.SALDO.digits(), pose.SALDO.places()) ||
            !end->average.fitsIn(pose.PRECOCUSTOMEDIO.digits(), pose.PRECOCUSTOMEDIO.places())) {
            failOverflow();
            return std::nullopt;
        }
        if (costMoves || pose.SALDO.value() != end->balance ||
            pose.PRECOCUSTOMEDIO.value() != end->average) {
            pose.SALDO = end->balance;
            pose.PRECOCUSTOMEDIO = end->average;
            if (!data::POSESTOK.put())
                return std::nullopt;
        }
        last = *end;
    }
}

} // namespace stock
