#include "stock/PostingRun.h"

#include "stock/CalculaEstoque.h"
#include "stock/Carry.h"
#include "stock/DayPositionRecord.h"
#include "stock/PositionWriters.h"
#include "stock/PurchasePrices.h"
#include "stock/RestOpening.h"

#include "data/files/ABERTURA.h"
#include "data/files/LASTLANC.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "data/opening/SaveErrorAndRollback.h"
#include "data/opening/SavedFileError.h"

#include "platform/files/DataFile.h"
#include "platform/files/DecimalField.h"
#include "platform/files/FileErrors.h"
#include "platform/files/Peek.h"

namespace stock {

bool PostingRun::accept(const PostingOutcome &outcome)
{
    if (outcome.result == 0)
        return true;
    m_outcome = outcome;
    return false;
}

QString PostingRun::takeFailureText()
{
    auto &saved = data::SavedFileError::ofCurrentContext();
    const QString text = saved.isSet() ? saved.text : files::error();
    saved.clear();
    return text;
}

bool PostingRun::add(files::DataFile &file)
{
    if (file.add())
        return true;
    data::SaveErrorAndRollback();
    return accept(PostingOutcome::failed(warning::add, file.label()));
}

bool PostingRun::put(files::DataFile &file, const files::Key &key, QStringView text)
{
    const QString label = text.isEmpty() ? file.label() : text.toString();
    const bool fromForm = m_fromForm == 1;
    return accept(rewrite(file, key, fromForm ? warning::refresh : warning::update,
                          fromForm ? QString() : label, label));
}

bool PostingRun::readFailed(files::DataFile &file)
{
    data::SaveErrorAndRollback();
    return accept(
        PostingOutcome::failed(warning::transaction, QStringLiteral("Lendo"), file.label()));
}

bool PostingRun::read(files::DataFile &file, const files::Key &key)
{
    file.watch();
    return file.get(key) || readFailed(file);
}

bool PostingRun::next(files::DataFile &file)
{
    file.watch();
    if (file.next())
        return true;
    if (files::errorCode() != files::RecordNotAvailable)
        readFailed(file);
    return false;
}

bool PostingRun::failNotRepresentable(files::DataFile &file, const QString &field)
{
    files::setFileError(files::DriverError, QStringLiteral("estouro"),
                        QStringLiteral("Valor não cabe em ") + field);
    data::SaveErrorAndRollback();
    return accept(PostingOutcome::failed(warning::update, file.label()));
}

bool PostingRun::assign(files::DecimalField &field, const rt::Decimal &value, files::DataFile &file)
{
    if (!value.fitsIn(field.digits(), field.places()))
        return failNotRepresentable(file, file.fieldName(field.index()));
    field = value;
    return true;
}

bool PostingRun::moveStock(QStringView operation, const rt::Decimal &quantity)
{
    auto &pro = data::PRODUTO.rec();
    const auto stock =
        CalculaEstoque(operation, rt::Decimal(static_cast<quint32>(pro.QUANTEMBALAGEM)), quantity,
                       pro.ESTOQUEATUAL);
    if (!stock)
        return failNotRepresentable(data::PRODUTO, QStringLiteral("PRO:ESTOQUEATUAL"));
    return assign(pro.ESTOQUEATUAL, *stock, data::PRODUTO);
}

namespace {

rt::Decimal packageSize()
{
    return rt::Decimal(static_cast<quint32>(data::PRODUTO.rec().QUANTEMBALAGEM));
}

} // namespace

bool PostingRun::dayStart(const DayMovement &m, DayStart &start)
{
    const OpeningsFrom openings = openingsFrom(m.stockRoom, m.product, m.day);
    m_openingAfter = openings.after;
    m_newestDay = false;
    if (openings.ofDay) {
        start = *openings.ofDay;
        m_startCost = openings.ofDayCost;
        return true;
    }
    if (const auto before = positionAtOrBefore(m.stockRoom, m.product, m.day - 1)) {
        start = DayStart{before->end.balance, before->end.average};
        m_startCost = before->cost;
        return true;
    }
    // No record before the day. The stock that none explains gets an opening before every
    // movement, once, and every later posting and rebuild starts from that record: what the
    // first position started from (at the average its day started from), or with no
    // position the stock before the movement, at the average the product held before this
    // posting.
    const auto &pro = data::PRODUTO.rec();
    std::optional<rt::Decimal> rest;
    rt::Decimal average = pro.PRECOCUSTOMEDIO.value();
    // The cost price the product had before its first posting: its first position's, which
    // kept it unless that day moved it (then an opening keeps it), else the product's own.
    std::optional<rt::Decimal> sameDayCost;
    bool costKept = false;
    auto &pose = data::POSESTOK.rec();
    pose.CODIGOFILIAL = static_cast<quint16>(m.stockRoom);
    pose.CODIGOPRODUTO = m.product;
    pose.ULTIMAATUALIZACAO = m.day;
    if (files::peekNextWithin(data::POSESTOK, pose.CHAVEPRODUTO, productComponents,
                              {&pose.ULTIMAATUALIZACAO, &pose.SALDO, &pose.PRECOCUSTOMEDIO,
                               &pose.PRECOCUSTO, &pose.ENTRADAS, &pose.SAIDAS, &pose.SAIDASMEDIO,
                               &pose.VALORENTRADAS, &pose.VALORSAIDAS})) {
        // An opening explains its day: a movement before it starts from nothing. The
        // first opening after the movement's day tells, unless one comes before that day.
        const int32_t firstDay = pose.ULTIMAATUALIZACAO;
        const bool opensThatDay =
            openings.after == firstDay || (openings.after != 0 && openings.after < firstDay &&
                                           openingOf(m.stockRoom, m.product, firstDay));
        const auto kept = costKeptBeforeEveryMovement(m.stockRoom, m.product);
        if (opensThatDay) {
            // The product arrived with that opening: its cost price is the one it brought.
            m_startCost = kept ? *kept : openingsFrom(m.stockRoom, m.product, firstDay).ofDayCost;
            start = DayStart{};
            return true;
        }
        m_startCost = kept ? *kept : pose.PRECOCUSTO.value();
        costKept = kept.has_value();
        if (firstDay == m.day)
            sameDayCost = m_startCost;
        const DayEnd end{pose.SALDO.value(), pose.PRECOCUSTOMEDIO.value()};
        rest = balanceBeforeDay(end.balance, DaySums::of(pose), packageSize());
        average = averageBeforeDay(end, DaySums::of(pose), packageSize()).value_or(average);
    } else {
        m_newestDay = files::errorCode() == files::RecordNotAvailable;
        rest = stockBeforeMovement(m);
        m_startCost = m.costBefore ? *m.costBefore : storedProductCost();
        // An earlier posting may have kept the figure in an opening of nothing: read where
        // the start tells (an invoice's own price sets the day's first purchase).
        const bool startTells = m.costEffect != DayMovement::SetsCost ||
                                m.costPrice != m_startCost || !rest || !rest->isZero();
        if (const auto kept =
                startTells ? costKeptBeforeEveryMovement(m.stockRoom, m.product) : std::nullopt) {
            m_startCost = *kept;
            costKept = true;
        }
    }
    if (!rest)
        return failNotRepresentable(data::POSESTOK, QStringLiteral("POSE:SALDO"));
    start = rest->isZero() ? DayStart{} : DayStart{*rest, average};
    // Less than nothing is no opening: the day starts from it, as the movements left it.
    // Nothing at all is one only where it must keep the cost price the movement changes,
    // and then without a position.
    if (*rest < rt::Decimal() || m.day <= firstOpeningDay())
        return true;
    if (rest->isZero()) {
        if (costKept || dayCost(m, sameDayCost) == m_startCost ||
            keepCostBeforeEveryMovement(m.stockRoom, m.product, m_startCost))
            return true;
    } else if (writeRestOpening(m.stockRoom, m.product, *rest, m_startCost, average)) {
        return true;
    }
    data::SaveErrorAndRollback();
    return accept(PostingOutcome::failed(warning::add, data::ABERTURA.label()));
}

bool PostingRun::dayPosition(const DayMovement &m)
{
    auto &pose = data::POSESTOK.rec();
    auto &pro = data::PRODUTO.rec();
    const rt::Decimal size = packageSize();
    DayStart start;
    if (!dayStart(m, start))
        return false;

    bool sameDay = false;
    if (m_newestDay) {
        clearPosition(m.stockRoom, m.product, m.day);
    } else {
        data::POSESTOK.watch();
        const auto read = getOrClearPosition(m.stockRoom, m.product, m.day);
        if (!read)
            return readFailed(data::POSESTOK);
        sameDay = *read;
    }
    DaySums sums = sameDay ? DaySums::of(pose) : DaySums{};
    if (m.direction != DayMovement::NoValue) {
        const DaySums::Kind kind = m.atAverage                         ? DaySums::AtAverage
                                   : m.direction == DayMovement::Entry ? DaySums::In
                                                                       : DaySums::Out;
        if (!sums.add(kind, m.quantity, m.unitPrice, size))
            return failNotRepresentable(data::POSESTOK, QStringLiteral("POSE:SALDO"));
    }
    const auto end = closeDay(start, sums, size);
    if (!end)
        return failNotRepresentable(data::POSESTOK, QStringLiteral("POSE:SALDO"));
    if (!assign(pose.SALDO, end->balance, data::POSESTOK) ||
        !assign(pose.PRECOCUSTOMEDIO, end->average, data::POSESTOK))
        return false;
    if (!sums.storeInto(pose))
        return failNotRepresentable(data::POSESTOK, QStringLiteral("POSE:VALORENTRADAS"));
    const std::optional<rt::Decimal> storedCost =
        sameDay ? std::optional(pose.PRECOCUSTO.value()) : std::nullopt;
    CostCarry cost{dayCost(m, storedCost), storedCost.value_or(m_startCost), std::nullopt};
    if (!assign(pose.PRECOCUSTO, cost.end, data::POSESTOK))
        return false;
    if (!(sameDay ? accept(GravaPosicaoEstoque(m_fromForm)) : add(data::POSESTOK)))
        return false;

    // The later days follow; the product holds what the latest one ends with.
    bool stoppedAtOpening = false;
    auto latest = m_newestDay ? end
                              : carryOn(m.stockRoom, m.product, m.day, *end, size,
                                        &stoppedAtOpening, m_openingAfter, &cost);
    if (!latest) {
        data::SaveErrorAndRollback();
        return accept(PostingOutcome::failed(warning::update, QStringLiteral("POSESTOK")));
    }
    if (stoppedAtOpening) {
        // A later opening counted the stock afresh: the movement does not reach it (the
        // forms show the stock from the same rule).
        if (const auto counted = countedAfter(m.stockRoom, m.product, m.day)) {
            if (!assign(pro.ESTOQUEATUAL, counted->end.balance, data::PRODUTO))
                return false;
            latest = counted->end;
            cost.end = counted->cost;
        }
    }
    // One cost price too: the latest position's, as the purchases in date order leave it.
    pro.PRECOCUSTO = cost.end;
    // Otherwise the stock stays as the form computed it: the same as the latest balance
    // wherever the positions explained the stock before, and a rest they never explained is
    // kept. The average is always the latest position's: one average, whatever moved it.
    pro.PRECOCUSTOMEDIO = latest->average;
    return true;
}

rt::Decimal PostingRun::dayCost(const DayMovement &m,
                                const std::optional<rt::Decimal> &stored) const
{
    const rt::Decimal was = stored.value_or(m_startCost);
    switch (m.costEffect) {
    case DayMovement::KeepsCost:
        return was;
    case DayMovement::RaisesCost:
        return std::max(was, m.costPrice);
    case DayMovement::SetsCost:
        break;
    }
    if (!stored)
        return m.costPrice; // the day's first purchase
    // The day's invoices set it to their highest, then its typed items raise it: read from
    // the day's items, this one (already stored) among them.
    const auto prices = purchasePricesOf(m.stockRoom, m.product);
    const auto day = prices.find(m.day);
    return day == prices.end() ? std::max(was, m.costPrice) : day->second.costAfter(m_startCost);
}

rt::Decimal PostingRun::storedProductCost() const
{
    auto &pro = data::PRODUTO.rec();
    const rt::Decimal held = pro.PRECOCUSTO.value();
    pro.PRECOCUSTO = rt::Decimal();
    const bool stored = files::peekNextWithin(data::PRODUTO, pro.CHAVE_01, 2, {&pro.PRECOCUSTO});
    const rt::Decimal cost = stored ? pro.PRECOCUSTO.value() : held;
    pro.PRECOCUSTO = held;
    return cost;
}

int32_t PostingRun::openingAfter(const DayMovement &m)
{
    if (m_openingAfter < 0)
        m_openingAfter = nextOpeningAfter(m.stockRoom, m.product, m.day);
    return m_openingAfter;
}

std::optional<rt::Decimal> PostingRun::stockBeforeMovement(const DayMovement &m)
{
    auto &pro = data::PRODUTO.rec();
    const rt::Decimal size = packageSize();
    // The movement undone: an entry taken back out, an exit given back.
    if (m.direction == DayMovement::NoValue)
        return pro.ESTOQUEATUAL.value();
    if (m.direction == DayMovement::Entry && !m.atAverage)
        return CalculaEstoque(u"-", size, m.quantity, pro.ESTOQUEATUAL);
    return CalculaEstoque(u"+", size, m.quantity, pro.ESTOQUEATUAL);
}

bool PostingRun::postingDate(int32_t day)
{
    auto &las = data::LASTLANC.rec();
    las.ULTIMAATUALIZACAO = day;
    const bool found = data::LASTLANC.get(las.CHAVEULTIMAATUALIZACAO);
    if (!found && files::errorCode() != files::RecordNotFound)
        return readFailed(data::LASTLANC);
    las.ULTIMAATUALIZACAO = day;
    return accept(GravaUltimoLancamento(found ? 0 : 1));
}

} // namespace stock
