#pragma once

#include "platform/rt/Decimal.h"
#include <QCoro/QCoroTask>

#include <QString>
#include <cstdint>

namespace stock {

// The first day after `day` on which the room opened the product's stock (its next opening
// in ABERTURA, taken here), 0 when none: a movement of `day` stands in its day and does not
// reach the stock that opening counted.
int32_t openingAfter(quint32 room, const QString &product, int32_t day);

// What the movement forms and the NF-e import say of a movement dated before the room and
// product's opening of `openingDay`: the balance a deletion of a period kept, with that
// period, or an opening of stock (also one written before openings recorded their origin).
QString beforeOpeningText(quint32 room, const QString &product, int32_t openingDay);

// "Exclusão de Estoque de 10/12/2026 a 12/12/2026": the deletion that kept an opening's
// balance.
QString deletionPeriodText(int32_t from, int32_t to);

// The product's stock once a movement of `day` is posted, as the posting leaves it:
// `withMovement`, or where a later opening counted the stock afresh, that count.
rt::Decimal stockLeftBy(quint32 room, const QString &product, int32_t day,
                        const rt::Decimal &withMovement);

// Where the movement's date comes from, for the way the question says to change it.
enum class MovementDate
{
    Typed,      // a field of the form
    WorkingDate // the working date, greyed in the form
};

// Before a movement form posts a movement of `day`: where a later opening counted the
// product's stock, the clerk is told so and may go on (true) or change the date (false).
QCoro::Task<bool> confirmBeforeOpening(quint32 room, const QString &product, int32_t day,
                                       MovementDate date = MovementDate::Typed);

} // namespace stock
