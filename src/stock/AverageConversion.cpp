#include "stock/AverageConversion.h"

#include "stock/ConversionSummary.h"
#include "stock/DaySumsConversion.h"
#include "stock/RebuiltProduct.h"

#include "data/files/ABERTURA.h"
#include "data/files/POSESTOK.h"
#include "data/files/PRODUTO.h"

#include "platform/files/FileErrors.h"

#include <limits>

namespace stock {

namespace {

// Every day a rebuild can name: the last one leaves room for the day after it.
constexpr int32_t lastRebuiltDay = std::numeric_limits<int32_t>::max() - 1;

// The openings of those days valued at their cost price, stored so.
bool storeOpeningsAtCost(quint32 room, const QString &code, const std::vector<int32_t> &days,
                         QString &failure)
{
    auto &abe = data::ABERTURA.rec();
    for (const int32_t day : days) {
        abe.clear();
        abe.CODIGOFILIAL = static_cast<quint16>(room);
        abe.CODIGOPRODUTO = code;
        abe.DATA = day;
        bool stored = data::ABERTURA.get(abe.CHAVE_01);
        if (stored) {
            abe.PRECOCUSTOMEDIO = abe.PRECOCUSTO.value();
            stored = data::ABERTURA.put();
        }
        if (!stored) {
            failure =
                QStringLiteral("Erro gravando ABERTURA (produto %1): %2").arg(code, files::error());
            return false;
        }
    }
    return true;
}

} // namespace

namespace {
// The running count.
enum Count
{
    products,
    recomputed,
    changedProducts,
    counts
};
} // namespace

AverageConversion::AverageConversion()
    : RoomByRoomConversion(conversionName(), counts, lastRebuiltDay)
{}

QString AverageConversion::conversionName()
{
    return QStringLiteral("Custo médio único: entregas e aberturas");
}

std::vector<files::DataFile *> AverageConversion::files() const
{
    return {&data::POSESTOK, &data::ABERTURA, &data::PRODUTO};
}

qint64 AverageConversion::total()
{
    return data::PRODUTO.records();
}

qint64 AverageConversion::processed() const
{
    return m_progress.count(products);
}

qint64 AverageConversion::changed() const
{
    return m_progress.count(changedProducts);
}

QStringList AverageConversion::buildsOn() const
{
    return {DaySumsConversion::conversionName()}; // it recomputes from the day sums
}

// As a rebuild of every day writes it.
bool AverageConversion::writeProduct(quint32 room, const QString &code, const DayBalances &gathered,
                                     QString &failure)
{
    ++m_progress.count(products);
    DayBalances days = gathered;
    const auto valued = days.valueOpeningsAtCost();
    bool changed = false;
    if (!valued.empty() || days.hasDeliveries()) {
        if (!storeOpeningsAtCost(room, code, valued, failure))
            return false;
        QStringList kept;
        RebuiltProduct rebuilt{room, 0, lastRebuiltDay, code, days};
        if (!rebuilt.write(failure, kept))
            return false;
        ++m_progress.count(recomputed);
        changed = rebuilt.changed;
    } else if (!RebuiltProduct::takeLatestPosition(room, code, &changed)) {
        failure =
            QStringLiteral("Erro gravando PRODUTO (produto %1): %2").arg(code, files::error());
        return false;
    }
    if (changed) {
        ++m_progress.count(changedProducts);
        m_progress.addName(QStringLiteral("%1/%2").arg(room).arg(code));
    }
    return true;
}

// The counts, then the products changed as far as the log's line holds them.
QString AverageConversion::summary() const
{
    return listedSummary(QStringLiteral("recalculados %1, alterados %2")
                             .arg(m_progress.count(recomputed))
                             .arg(m_progress.count(changedProducts)),
                         m_progress.names(), m_progress.count(changedProducts));
}

void registerAverageConversion()
{
    data::addOnceConversion([] { return std::make_unique<AverageConversion>(); });
}

} // namespace stock
