#include "stock/Carry.h"

#include "data/files/ABERTURA.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"

#include "platform/files/DataFile.h"
#include "platform/files/FileErrors.h"
#include "platform/rt/Text.h"

#include <limits>

namespace stock {

namespace {

constexpr int32_t lastDay = std::numeric_limits<int32_t>::max();

bool sameProduct(quint32 room, const QString &product, quint32 otherRoom, const QString &other)
{
    return room == otherRoom && rt::compareNoCase(product, other) == 0;
}

bool failOverflow()
{
    files::setFileError(files::DriverError, QStringLiteral("estouro"),
                        QStringLiteral("Saldo não cabe na embalagem do produto"));
    return false;
}

} // namespace

std::optional<Position> positionAtOrBefore(quint32 room, const QString &product, int32_t day)
{
    auto &pose = data::POSESTOK.rec();
    pose.CODIGOFILIAL = static_cast<quint16>(room);
    pose.CODIGOPRODUTO = product;
    pose.ULTIMAATUALIZACAO = day == 0 ? lastDay : day;
    data::POSESTOK.set(pose.CHAVEPRODUTO);
    if (!data::POSESTOK.previous() ||
        !sameProduct(room, product, pose.CODIGOFILIAL, pose.CODIGOPRODUTO.clipped()))
        return std::nullopt;
    return Position{pose.ULTIMAATUALIZACAO, {pose.SALDO.value(), pose.PRECOCUSTOMEDIO.value()}};
}

std::optional<DayStart> openingOf(quint32 room, const QString &product, int32_t day)
{
    auto &abe = data::ABERTURA.rec();
    abe.CODIGOFILIAL = static_cast<quint16>(room);
    abe.CODIGOPRODUTO = product;
    abe.DATA = day;
    if (!data::ABERTURA.get(abe.CHAVE_01))
        return std::nullopt;
    return DayStart{abe.QUANTIDADE.value(), abe.PRECOCUSTOMEDIO.value()};
}

int32_t nextOpeningAfter(quint32 room, const QString &product, int32_t day)
{
    auto &abe = data::ABERTURA.rec();
    abe.CODIGOFILIAL = static_cast<quint16>(room);
    abe.CODIGOPRODUTO = product;
    abe.DATA = day + 1;
    data::ABERTURA.set(abe.CHAVE_01);
    if (!data::ABERTURA.next() ||
        !sameProduct(room, product, abe.CODIGOFILIAL, abe.CODIGOPRODUTO.clipped()))
        return 0;
    return abe.DATA;
}

rt::Decimal packageSizeOf(quint32 room, const QString &product)
{
    // The caller's product stays in the buffer: postings put it after the carry.
    const files::InstanceState saved = data::PRODUTO.saveState();
    auto &pro = data::PRODUTO.rec();
    pro.CODIGOFILIAL = room;
    pro.CODIGOPRODUTO = product;
    const rt::Decimal size = data::PRODUTO.get(pro.CHAVE_01)
                                 ? rt::Decimal(static_cast<quint32>(pro.QUANTEMBALAGEM))
                                 : rt::Decimal(1);
    data::PRODUTO.restoreState(saved);
    return size;
}

bool carryThrough(quint32 room, const QString &product, int32_t afterDay)
{
    return carryThrough(room, product, afterDay, packageSizeOf(room, product));
}

bool carryThrough(quint32 room, const QString &product, int32_t afterDay,
                  const rt::Decimal &packageSize)
{
    const auto from = positionAtOrBefore(room, product, afterDay);
    if (!from)
        return true;
    const int32_t stop = nextOpeningAfter(room, product, afterDay);
    DayStart start{from->end.balance, from->end.average};

    auto &pose = data::POSESTOK.rec();
    pose.CODIGOFILIAL = static_cast<quint16>(room);
    pose.CODIGOPRODUTO = product;
    pose.ULTIMAATUALIZACAO = afterDay + 1;
    data::POSESTOK.set(pose.CHAVEPRODUTO);
    for (;;) {
        if (!data::POSESTOK.next())
            return files::errorCode() == files::RecordNotAvailable;
        if (!sameProduct(room, product, pose.CODIGOFILIAL, pose.CODIGOPRODUTO.clipped()) ||
            (stop != 0 && pose.ULTIMAATUALIZACAO >= stop))
            return true;
        const auto end = closeDay(start, DaySums::of(pose), packageSize);
        if (!end || !end->balance.fitsIn(pose.SALDO.digits(), pose.SALDO.places()) ||
            !end->average.fitsIn(pose.PRECOCUSTOMEDIO.digits(), pose.PRECOCUSTOMEDIO.places()))
            return failOverflow();
        if (pose.SALDO.value() != end->balance || pose.PRECOCUSTOMEDIO.value() != end->average) {
            pose.SALDO = end->balance;
            pose.PRECOCUSTOMEDIO = end->average;
            if (!data::POSESTOK.put())
                return false;
        }
        start = {end->balance, end->average};
    }
}

} // namespace stock
