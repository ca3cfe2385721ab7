/*
 * Tells what becomes of a product's stock when a movement is dated before a later opening, and
 * puts that to the clerk as a question. confirmBeforeOpening finds the next opening, words the
 * text from the origin that opening records and turns the button pressed into go on or stop;
 * stockLeftBy gives the stock figure for the same case. Each lookup releases the files it took
 * before it returns, so none of them is held here while the question waits on screen.
 */
#include "stock/OpeningNotice.h"

#include "stock/Carry.h"
#include "stock/OpeningOrigin.h"

#include "data/FileUse.h"
#include "data/files/ABERTURA.h"
#include "data/files/POSESTOK.h"

#include "platform/rt/DayDate.h"
#include "platform/win/Message.h"

namespace stock {

int32_t openingAfter(quint32 room, const QString &product, int32_t day)
{
    data::FileUse::take(data::ABERTURA);
    const int32_t opening = nextOpeningAfter(room, product, day);
    data::FileUse::release(data::ABERTURA);
    return opening;
}

namespace {

// A fixed day, month and year order, whatever the station's regional settings.
QString shownDate(int32_t day)
{
    return rt::toQDate(day).toString(u"dd/MM/yyyy");
}

// The origin the room and product's opening of `day` records.
OpeningOrigin originOf(quint32 room, const QString &product, int32_t day)
{
    data::FileUse::take(data::ABERTURA);
    auto &abe = data::ABERTURA.rec();
    abe.CODIGOFILIAL = static_cast<quint16>(room);
    abe.CODIGOPRODUTO = product;
    abe.DATA = day;
    // Copied out of the shared record before the file is released. With no opening on exactly that
    // day the default origin (NotRecorded, days 0) comes back, which beforeOpeningText words as a
    // plain opening.
    const OpeningOrigin origin =
        data::ABERTURA.get(abe.CHAVE_01) ? OpeningOrigin::of(abe) : OpeningOrigin{};
    data::FileUse::release(data::ABERTURA);
    return origin;
}

} // namespace

QString deletionPeriodText(int32_t from, int32_t to)
{
    return QStringLiteral("Exclusão de Estoque de %1 a %2").arg(shownDate(from), shownDate(to));
}

QString beforeOpeningText(quint32 room, const QString &product, int32_t openingDay)
{
    const OpeningOrigin origin = originOf(room, product, openingDay);
    // Only a period deletion has its own wording, since only it has a period to show; every other
    // kind gets the opening's date.
    if (origin.kind == data::AberturaRecord::PeriodDeletion)
        return QStringLiteral("Este produto tem saldo mantido pela ") +
               deletionPeriodText(origin.from, origin.to) +
               QStringLiteral(" neste Trevolandime: este lançamento não altera o estoque atual.");
    return QStringLiteral("Este produto tem abertura de estoque em %1 neste Trevolandime: este "
                          "lançamento não altera o estoque atual.")
        .arg(shownDate(openingDay));
}

rt::Decimal stockLeftBy(quint32 room, const QString &product, int32_t day,
                        const rt::Decimal &withMovement)
{
    data::FileUse::take(data::ABERTURA);
    data::FileUse::take(data::POSESTOK);
    // With a later count that ends at 40 and a form figure of 65 the result is 40; with no later
    // count it is 65.
    const auto counted = countedAfter(room, product, day);
    data::FileUse::release(data::POSESTOK);
    data::FileUse::release(data::ABERTURA);
    return counted ? counted->end.balance : withMovement;
}

QCoro::Task<bool> confirmBeforeOpening(quint32 room, const QString &product, int32_t day,
                                       MovementDate date)
{
    const int32_t opening = openingAfter(room, product, day);
    if (opening == 0)
        co_return true;
    // A greyed working date cannot be corrected in the form, so the clerk is sent to the menu that
    // changes it.
    const QString howToChange =
        date == MovementDate::Typed
            ? QStringLiteral("Responda Não para alterar a data.")
            : QStringLiteral("Responda Não e troque a data de trabalho (Muda Trevolandime/Data "
                             "de Trabalho) para lançar em outra data.");
    const QString text = beforeOpeningText(room, product, opening) +
                         QStringLiteral("||Deseja lançar assim mesmo? ") + howToChange;
    const int answer = co_await win::message(text, QStringLiteral("Data anterior à abertura"),
                                             win::Icon::Question, QStringLiteral("&Sim|&Não"), 2);
    // Only the first button, Sim, lets the posting go on; any other answer counts as no.
    co_return answer == 1;
}

} // namespace stock
