#include "stock/NegativeStockCheck.h"

#include "stock/Carry.h"
#include "stock/DayRule.h"
#include "stock/OpeningNotice.h"

#include "data/FileUseGuard.h"
#include "data/files/ABERTURA.h"
#include "data/files/POSESTOK.h"

#include "platform/files/Peek.h"

namespace stock {

namespace {

// The room and product's first position from `day` on, with its day, balance and sums.
bool firstPositionFrom(quint32 room, const QString &product, int32_t day)
{
    auto &pose = data::POSESTOK.rec();
    pose.CODIGOFILIAL = static_cast<quint16>(room);
    pose.CODIGOPRODUTO = product;
    pose.ULTIMAATUALIZACAO = day;
    return files::peekNextWithin(data::POSESTOK, pose.CHAVEPRODUTO, productComponents,
                                 {&pose.ULTIMAATUALIZACAO, &pose.SALDO, &pose.ENTRADAS,
                                  &pose.SAIDAS, &pose.SAIDASMEDIO, &pose.VALORENTRADAS,
                                  &pose.VALORSAIDAS});
}

// The day's balance before the movement, as the posting starts it: the day's own
// position, else its opening, else the position before it; with none, what the first
// later position started from (nothing when an opening starts that day). Left empty with
// no position at all: the product's stock is the day's. False when the package
// arithmetic cannot hold it.
bool balanceOfDay(quint32 room, const QString &product, int32_t day, int32_t nextOpening,
                  const rt::Decimal &packageSize, std::optional<rt::Decimal> &balance)
{
    const auto position = positionAtOrBefore(room, product, day);
    if (position && position->day == day) {
        balance = position->end.balance;
    } else if (const auto opening = openingOf(room, product, day)) {
        balance = opening->balance;
    } else if (position) {
        balance = position->end.balance;
    } else if (firstPositionFrom(room, product, day + 1)) {
        const auto &pose = data::POSESTOK.rec();
        const int32_t first = pose.ULTIMAATUALIZACAO;
        if (nextOpening == first ||
            (nextOpening != 0 && nextOpening < first && openingOf(room, product, first)))
            balance = rt::Decimal();
        else
            balance = balanceBeforeDay(pose.SALDO.value(), DaySums::of(pose), packageSize);
        return balance.has_value();
    }
    return true;
}

} // namespace

std::optional<bool> leavesNegativeStock(quint32 room, const QString &product, int32_t day,
                                        const rt::Decimal &packageSize,
                                        const rt::Decimal &withMovement, const BalanceMove &move)
{
    if (day <= 0) // no date yet: today's stock alone
        return withMovement.isNegative();
    if (stockLeftBy(room, product, day, withMovement).isNegative())
        return true;
    const data::FileUseGuard use{&data::ABERTURA, &data::POSESTOK};
    const int32_t nextOpening = nextOpeningAfter(room, product, day);
    std::optional<rt::Decimal> start;
    if (!balanceOfDay(room, product, day, nextOpening, packageSize, start))
        return std::nullopt;
    if (start) {
        const auto own = move(*start);
        if (!own)
            return std::nullopt;
        if (own->isNegative())
            return true;
    }
    // The later days the movement carries through, each as it stands with the movement.
    const auto &pose = data::POSESTOK.rec();
    for (int32_t from = day + 1; firstPositionFrom(room, product, from);
         from = pose.ULTIMAATUALIZACAO + 1) {
        if (nextOpening != 0 && pose.ULTIMAATUALIZACAO >= nextOpening)
            break;
        const auto carried = move(pose.SALDO.value());
        if (!carried)
            return std::nullopt;
        if (carried->isNegative())
            return true;
    }
    return false;
}

} // namespace stock
