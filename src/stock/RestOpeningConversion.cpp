/*
 * Walks PRODUTO in record order, a batch per step, and writes an opening before every movement for
 * each product whose stock its records leave unexplained. A step first collects the batch and only
 * then handles its products, since explain() works on the record in the PRODUTO buffer and each
 * product is read back before the call. The place reached and the two counts live in m_progress,
 * which is stored after a full batch. When a batch is rolled back, batchEnded() makes the next
 * step load them again, so memory never runs ahead of what was committed.
 */
#include "stock/RestOpeningConversion.h"

#include "stock/AverageConversion.h"
#include "stock/Carry.h"
#include "stock/ConversionSummary.h"
#include "stock/RebuiltProduct.h"
#include "stock/RestOpening.h"

#include "data/files/ABERTURA.h"
#include "data/files/CONVPROG.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"

#include "platform/files/FileErrors.h"
#include "platform/files/Peek.h"
#include "platform/files/SqliteErrors.h"

#include <vector>

namespace stock {

namespace {

// A batch shorter than this tells step() that PRODUTO has ended, so the number also decides
// between More and Done.
constexpr int productsPerBatch = 200;

// The running count.
enum Count
{
    looked,
    opened,
    // Last on purpose: its value is the number of counters the constructor asks m_progress for.
    counts
};

} // namespace

RestOpeningConversion::RestOpeningConversion() : m_progress(conversionName(), counts) {}

QString RestOpeningConversion::conversionName()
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
    // Day 0 sorts ahead of the positions' days, so the peek finds the product's earliest position.
    pose.ULTIMAATUALIZACAO = 0;
    std::optional<rt::Decimal> rest = stock;
    const bool positioned = files::peekNextWithin(
        data::POSESTOK, pose.CHAVEPRODUTO, productComponents,
        {&pose.ULTIMAATUALIZACAO, &pose.SALDO, &pose.PRECOCUSTOMEDIO, &pose.ENTRADAS, &pose.SAIDAS,
         &pose.SAIDASMEDIO, &pose.VALORENTRADAS, &pose.VALORSAIDAS});
    if (positioned) {
        const int32_t first = pose.ULTIMAATUALIZACAO;
        // An opening already accounts for the stock in both cases. The first one also covers a
        // product this conversion has handled, as writeRestOpening() leaves a position on that
        // day.
        if (first <= firstOpeningDay() || openingOf(room, code, first))
            return true;
        const DayEnd end{pose.SALDO.value(), pose.PRECOCUSTOMEDIO.value()};
        const DaySums sums = DaySums::of(pose);
        // Undoes the first day's movements from its closing balance: an end of 12 after 5 in and 3
        // out means the product started that day with 10.
        rest = balanceBeforeDay(end.balance, sums, size);
        // When no average can be worked out for the start of the day, the product's own average
        // stays.
        average = averageBeforeDay(end, sums, size).value_or(average);
    }
    // Only balanceBeforeDay() can leave this empty; without a position the rest is the product's
    // stock. The error is set here because callers report whatever error is current.
    if (!rest) {
        files::setError(
            files::FileSystemError,
            QStringLiteral("produto %1: saldo inicial além da aritmética da embalagem").arg(code));
        return false;
    }
    if (*rest <= rt::Decimal())
        return true; // nothing more than its records give
    // A product without positions needs no carrying afterwards: the opening takes the very stock,
    // cost and average that PRODUTO holds.
    if (!writeRestOpening(room, code, *rest, cost, average))
        return false;
    // Its days from that record on; the product holds the latest one.
    if (positioned && (!carryThrough(room, code, firstOpeningDay(), size) ||
                       !RebuiltProduct::takeLatestPosition(room, code)))
        return false;
    ++m_progress.count(opened);
    m_progress.addName(QStringLiteral("%1/%2").arg(room).arg(code));
    return true;
}

qint64 RestOpeningConversion::processed() const
{
    return m_progress.count(looked);
}

qint64 RestOpeningConversion::changed() const
{
    return m_progress.count(opened);
}

QStringList RestOpeningConversion::buildsOn() const
{
    return {AverageConversion::conversionName()}; // it starts from the positions it left
}

bool RestOpeningConversion::resume()
{
    if (!m_progress.load())
        return false;
    // An empty place converts to 0, which makes the walk begin at record 1.
    m_after = m_progress.place.toLongLong();
    return true;
}

// With 400 products, two full batches return More and a third, empty one returns Done. A short
// batch ends the walk without storing its place.
data::OnceConversion::Progress RestOpeningConversion::step()
{
    using data::PRODUTO;
    if (!m_resumed) {
        if (!resume()) {
            files::setErrorFile(data::CONVPROG.label());
            return Progress::Failed;
        }
        m_resumed = true;
    }
    struct Product
    {
        qint64 at;
        quint32 room;
        QString code;
    };
    std::vector<Product> batch;
    auto &pro = PRODUTO.rec();
    // Continues just behind the last product handled: after record 200 the walk starts at 201.
    PRODUTO.setRecordOrder(m_after + 1);
    while (batch.size() < productsPerBatch && PRODUTO.next())
        batch.push_back({PRODUTO.pointer(), pro.CODIGOFILIAL, pro.CODIGOPRODUTO.clipped()});
    // RecordNotAvailable is the normal end of the walk; another error must not pass for a short
    // last batch.
    if (files::errorCode() != 0 && files::errorCode() != files::RecordNotAvailable)
        return Progress::Failed;
    for (const Product &p : batch) {
        // Collecting left the buffer on the last record read, so each product is fetched again for
        // explain().
        if (!PRODUTO.getPosition(p.at) || !explain(p.room, p.code))
            return Progress::Failed;
        m_after = p.at;
        ++m_progress.count(looked);
    }
    if (batch.size() < productsPerBatch)
        return Progress::Done;
    m_progress.place = QString::number(m_after);
    if (!m_progress.store()) {
        files::setErrorFile(data::CONVPROG.label());
        return Progress::Failed;
    }
    return Progress::More;
}

void RestOpeningConversion::batchEnded(bool committed)
{
    // Rolled back: the next step goes on from what the last commit stored.
    if (!committed)
        m_resumed = false;
}

QString RestOpeningConversion::summary() const
{
    return listedSummary(QStringLiteral("aberturas %1").arg(changed()), m_progress.names(),
                         changed());
}

void registerRestOpeningConversion()
{
    data::addOnceConversion([] { return std::make_unique<RestOpeningConversion>(); });
}

} // namespace stock
