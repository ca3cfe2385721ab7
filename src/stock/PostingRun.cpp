#include "stock/PostingRun.h"

#include "stock/CalculaEstoque.h"
#include "stock/Carry.h"
#include "stock/DayPositionRecord.h"
#include "stock/PositionWriters.h"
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
    if (openings.ofDay) {
        start = *openings.ofDay;
        return true;
    }
    if (const auto before = positionAtOrBefore(m.stockRoom, m.product, m.day - 1)) {
        start = DayStart{before->end.balance, before->end.average};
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
    auto &pose = data::POSESTOK.rec();
    pose.CODIGOFILIAL = static_cast<quint16>(m.stockRoom);
    pose.CODIGOPRODUTO = m.product;
    pose.ULTIMAATUALIZACAO = m.day;
    if (files::peekNextWithin(data::POSESTOK, pose.CHAVEPRODUTO, productComponents,
                              {&pose.ULTIMAATUALIZACAO, &pose.SALDO, &pose.PRECOCUSTOMEDIO,
                               &pose.ENTRADAS, &pose.SAIDAS, &pose.SAIDASMEDIO, &pose.VALORENTRADAS,
                               &pose.VALORSAIDAS})) {
        // An opening explains its day: a movement before it starts from nothing. The
        // first opening after the movement's day tells, unless one comes before that day.
        const int32_t firstDay = pose.ULTIMAATUALIZACAO;
        const bool opensThatDay =
            openings.after == firstDay || (openings.after != 0 && openings.after < firstDay &&
                                           openingOf(m.stockRoom, m.product, firstDay));
        if (opensThatDay) {
            start = DayStart{};
            return true;
        }
        const DayEnd end{pose.SALDO.value(), pose.PRECOCUSTOMEDIO.value()};
        rest = balanceBeforeDay(end.balance, DaySums::of(pose), packageSize());
        average = averageBeforeDay(end, DaySums::of(pose), packageSize()).value_or(average);
    } else {
        rest = stockBeforeMovement(m);
    }
    if (!rest)
        return failNotRepresentable(data::POSESTOK, QStringLiteral("POSE:SALDO"));
    start = rest->isZero() ? DayStart{} : DayStart{*rest, average};
    // Less than nothing is no opening: the day starts from it, as the movements left it.
    if (*rest <= rt::Decimal() || m.day <= firstOpeningDay())
        return true;
    if (writeRestOpening(m.stockRoom, m.product, *rest, pro.PRECOCUSTO.value(), average))
        return true;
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

    data::POSESTOK.watch();
    const auto read = getOrClearPosition(m.stockRoom, m.product, m.day);
    if (!read)
        return readFailed(data::POSESTOK);
    const bool sameDay = *read;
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
    pose.PRECOCUSTO = pro.PRECOCUSTO;
    if (!(sameDay ? accept(GravaPosicaoEstoque(m_fromForm)) : add(data::POSESTOK)))
        return false;

    // The later days follow; the product holds what the latest one ends with.
    bool stoppedAtOpening = false;
    auto latest =
        carryOn(m.stockRoom, m.product, m.day, *end, size, &stoppedAtOpening, m_openingAfter);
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
        }
    }
    // Otherwise the stock stays as the form computed it: the same as the latest balance
    // wherever the positions explained the stock before, and a rest they never explained is
    // kept. The average is always the latest position's: one average, whatever moved it.
    pro.PRECOCUSTOMEDIO = latest->average;
    return true;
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
