#include "stock/RestOpeningConversion.h"

#include "stock/Carry.h"
#include "stock/ConversionSummary.h"
#include "stock/RebuiltProduct.h"
#include "stock/RestOpening.h"

#include "data/files/ABERTURA.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"

#include "platform/files/FileErrors.h"
#include "platform/files/Peek.h"

#include <vector>

namespace stock {

namespace {

constexpr int productsPerBatch = 200;

} // namespace

QString RestOpeningConversion::name() const
{
    return QStringLiteral("Aberturas do estoque sem registro");
}

std::vector<files::DataFile *> RestOpeningConversion::files() const
{
    return {&data::POSESTOK, &data::ABERTURA, &data::PRODUTO};
}

qint64 RestOpeningConversion::total()
{
    return data::PRODUTO.records();
}

// The product in the PRODUTO buffer: what its first position started from, else its
// stock, when no opening explains it.
bool RestOpeningConversion::explain(quint32 room, const QString &code)
{
    const auto &pro = data::PRODUTO.rec();
    const rt::Decimal size(static_cast<quint32>(pro.QUANTEMBALAGEM));
    const rt::Decimal stock = pro.ESTOQUEATUAL, cost = pro.PRECOCUSTO;
    rt::Decimal average = pro.PRECOCUSTOMEDIO;
    auto &pose = data::POSESTOK.rec();
    pose.CODIGOFILIAL = static_cast<quint16>(room);
    pose.CODIGOPRODUTO = code;
    pose.ULTIMAATUALIZACAO = 0;
    std::optional<rt::Decimal> rest = stock;
    const bool positioned = files::peekNextWithin(
        data::POSESTOK, pose.CHAVEPRODUTO, productComponents,
        {&pose.ULTIMAATUALIZACAO, &pose.SALDO, &pose.PRECOCUSTOMEDIO, &pose.ENTRADAS, &pose.SAIDAS,
         &pose.SAIDASMEDIO, &pose.VALORENTRADAS, &pose.VALORSAIDAS});
    if (positioned) {
        const int32_t first = pose.ULTIMAATUALIZACAO;
        if (first <= firstOpeningDay() || openingOf(room, code, first))
            return true;
        const DayEnd end{pose.SALDO.value(), pose.PRECOCUSTOMEDIO.value()};
        const DaySums sums = DaySums::of(pose);
        rest = balanceBeforeDay(end.balance, sums, size);
        average = averageBeforeDay(end, sums, size).value_or(average);
    }
    if (!rest) {
        files::setError(
            files::FileSystemError,
            QStringLiteral("produto %1: saldo inicial além da aritmética da embalagem").arg(code));
        return false;
    }
    if (*rest <= rt::Decimal())
        return true; // nothing more than its records give
    if (!writeRestOpening(room, code, *rest, cost, average))
        return false;
    // Its days from that record on; the product holds the latest one.
    if (positioned && (!carryThrough(room, code, firstOpeningDay(), size) ||
                       !RebuiltProduct::takeLatestPosition(room, code)))
        return false;
    m_pendingOpened << QStringLiteral("%1/%2").arg(room).arg(code);
    return true;
}

data::OnceConversion::Progress RestOpeningConversion::step()
{
    using data::PRODUTO;
    m_pendingAfter = m_after;
    m_pendingLooked = 0;
    m_pendingOpened.clear();
    struct Product
    {
        qint64 at;
        quint32 room;
        QString code;
    };
    std::vector<Product> batch;
    auto &pro = PRODUTO.rec();
    PRODUTO.setRecordOrder(m_after + 1);
    while (batch.size() < productsPerBatch && PRODUTO.next())
        batch.push_back({PRODUTO.pointer(), pro.CODIGOFILIAL, pro.CODIGOPRODUTO.clipped()});
    if (files::errorCode() != 0 && files::errorCode() != files::RecordNotAvailable)
        return Progress::Failed;
    for (const Product &p : batch) {
        if (!PRODUTO.getPosition(p.at) || !explain(p.room, p.code))
            return Progress::Failed;
        m_pendingAfter = p.at;
        ++m_pendingLooked;
    }
    return batch.size() < productsPerBatch ? Progress::Done : Progress::More;
}

void RestOpeningConversion::batchEnded(bool committed)
{
    if (committed) {
        m_after = m_pendingAfter;
        m_looked += m_pendingLooked;
        m_opened += m_pendingOpened;
    }
    m_pendingLooked = 0;
    m_pendingOpened.clear();
}

QString RestOpeningConversion::summary() const
{
    return listedSummary(QStringLiteral("aberturas %1").arg(changed()), m_opened + m_pendingOpened);
}

void registerRestOpeningConversion()
{
    data::addOnceConversion([] { return std::make_unique<RestOpeningConversion>(); });
}

} // namespace stock
