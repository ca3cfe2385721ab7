#include "stock/PostingRun.h"

#include "stock/AverageCost.h"
#include "stock/CalculaEstoque.h"
#include "stock/PositionWriters.h"

#include "data/files/LASTLANC.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"
#include "data/opening/SaveErrorAndRollback.h"
#include "data/opening/SavedFileError.h"

#include "platform/files/DataFile.h"
#include "platform/files/DecimalField.h"
#include "platform/files/FileErrors.h"
#include "platform/rt/Text.h"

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

bool PostingRun::dayPosition(const DayMovement &m)
{
    auto &pose = data::POSESTOK.rec();
    auto &pro = data::PRODUTO.rec();
    pose.CODIGOFILIAL = m.stockRoom;
    pose.CODIGOPRODUTO = m.product;
    pose.ULTIMAATUALIZACAO = m.day;
    data::POSESTOK.set(pose.CHAVEPRODUTO);
    data::POSESTOK.watch();
    const bool found = data::POSESTOK.previous();
    if (!found && files::errorCode() != files::RecordNotAvailable)
        return readFailed(data::POSESTOK);
    // Product codes are one product whatever their case, as the product's key says.
    const bool ofProduct = found && pose.CODIGOFILIAL == m.stockRoom &&
                           rt::compareNoCase(pose.CODIGOPRODUTO.clipped(), m.product) == 0;
    const bool sameDay = ofProduct && pose.ULTIMAATUALIZACAO == m.day;

    const rt::Decimal stock = pro.ESTOQUEATUAL;
    CostBasis before;
    if (ofProduct) {
        before = {pose.SALDO.value(), pose.PRECOCUSTOMEDIO.value()};
    } else {
        pose.clear();
        const auto stockBefore = stockBeforeMovement(m);
        if (!stockBefore)
            return failNotRepresentable(data::PRODUTO, QStringLiteral("PRO:ESTOQUEATUAL"));
        before = {*stockBefore, pro.PRECOCUSTOMEDIO.value()};
    }
    const rt::Decimal average =
        averageAfter(before, m.direction, m.value, stock, pro.PRECOCUSTOMEDIO.value());
    if (!assign(pose.PRECOCUSTOMEDIO, average, data::POSESTOK))
        return false;
    pose.CODIGOFILIAL = m.stockRoom;
    pose.CODIGOPRODUTO = m.product;
    pose.ULTIMAATUALIZACAO = m.day;
    pose.SALDO = stock;
    pose.PRECOCUSTO = pro.PRECOCUSTO;
    if (m.setsProductAverage)
        pro.PRECOCUSTOMEDIO = pose.PRECOCUSTOMEDIO;
    // A new day's record is added with its final values; an existing one is rewritten.
    if (!sameDay)
        return add(data::POSESTOK);
    return accept(GravaPosicaoEstoque(m_fromForm));
}

std::optional<rt::Decimal> PostingRun::stockBeforeMovement(const DayMovement &m)
{
    auto &pro = data::PRODUTO.rec();
    const rt::Decimal size(static_cast<quint32>(pro.QUANTEMBALAGEM));
    // The movement undone: an entry taken back out, an exit given back.
    if (m.direction == DayMovement::Entry)
        return CalculaEstoque(u"-", size, m.quantity, pro.ESTOQUEATUAL);
    if (m.direction == DayMovement::Exit)
        return CalculaEstoque(u"+", size, m.quantity, pro.ESTOQUEATUAL);
    return pro.ESTOQUEATUAL.value();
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
