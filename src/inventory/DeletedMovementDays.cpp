#include "inventory/DeletedMovementDays.h"

#include "stock/DocumentItems.h"
#include "stock/MovementSides.h"
#include "stock/RestOpening.h"

#include "data/files/ABERTURA.h"
#include "data/files/ACERTBAL.h"

#include "platform/rt/DayDate.h"

namespace inventory {

namespace {

bool keepingFailed(QString &file)
{
    file = data::ABERTURA.label();
    return false;
}

stock::OpeningOrigin keptBy(const DeletedPeriod &period)
{
    return stock::OpeningOrigin::periodDeletion(period.first, period.last);
}

// The start of the day after `day`, when that is not after today: a posting of today
// would fall before it.
bool keepDayAfter(quint32 room, const QString &product, int32_t day, const DeletedPeriod &period)
{
    return day + 1 > rt::today() || stock::keepDayStart(room, product, day + 1, keptBy(period));
}

// A movement of `day` the deletion takes out: within the period, the day after the period
// starts as it did; after it, the day after the movement's, and the movement's own day
// from an opening that carries it.
bool keepMovement(quint32 room, const QString &product, const DeletedPeriod &period, int32_t day,
                  stock::DaySums::Kind kind, const rt::Decimal &quantity,
                  const rt::Decimal &unitPrice, QString &file)
{
    if (day <= period.last)
        return keepDayAfter(room, product, period.last, period) || keepingFailed(file);
    return (keepDayAfter(room, product, day, period) &&
            stock::carryIntoOpening(room, product, day, kind, quantity, unitPrice,
                                    keptBy(period))) ||
           keepingFailed(file);
}

// Each item's days as the rebuild counts them: its posting day, and the day it was
// cancelled (an item cancelled before it was posted never counted).
template <class Side> bool keepDaysAfter(const DeletedPeriod &period, QString &file)
{
    auto &doc = Side::document().rec();
    auto &item = Side::item().rec();
    const quint32 room = doc.CODIGOFILIAL;
    const int32_t day = doc.DATAMOVIMENTO;
    constexpr bool entry = Side::itemDirection == stock::DayMovement::Entry;
    constexpr auto posted = entry ? stock::DaySums::In : stock::DaySums::Out;
    constexpr auto undone = entry ? stock::DaySums::Out : stock::DaySums::In;
    return stock::forEachItem<Side>([&] {
        const QString product = item.CODIGOPRODUTO.clipped();
        const bool itemCancelled = !item.CANCELADA.isBlank();
        const bool cancelled = itemCancelled || !doc.CANCELADA.isBlank();
        const int32_t cancelDay =
            itemCancelled ? int32_t(item.DATACANCELA) : int32_t(doc.DATACANCELA);
        if (cancelled && cancelDay < day)
            return true;
        const rt::Decimal quantity = item.QUANTIDADE, price = Side::unitPrice(item);
        return keepMovement(room, product, period, day, posted, quantity, price, file) &&
               (!cancelled ||
                keepMovement(room, product, period, cancelDay, undone, quantity, price, file));
    });
}

} // namespace

bool keepDaysAfterPurchase(const DeletedPeriod &period, QString &file)
{
    return keepDaysAfter<stock::PurchaseSide>(period, file);
}

bool keepDaysAfterExit(const DeletedPeriod &period, QString &file)
{
    return keepDaysAfter<stock::ExitSide>(period, file);
}

bool keepDaysAfterAdjustment(const DeletedPeriod &period, QString &file)
{
    const auto &ace = data::ACERTBAL.rec();
    const QString type = ace.TIPOMOVIMENTO.clipped().toUpper();
    if (type != u"E" && type != u"S")
        return true; // moved no stock
    return keepMovement(ace.CODIGOFILIAL, ace.CODIGOPRODUTO.clipped(), period, ace.DATAMOVIMENTO,
                        type == u"E" ? stock::DaySums::In : stock::DaySums::Out, ace.QUANTIDADE,
                        ace.PRECOCUSTO, file);
}

} // namespace inventory
