/*
 * Converts a folder one product at a time, from the days its base class has gathered for each. A
 * product with deliveries or with openings to value first has those openings stored at cost and is
 * then rewritten over every day; any other only takes its latest position. Both ways report
 * through `changed`, which decides whether the product is counted, and a failure returns false
 * with its text in `failure`.
 */
#include "stock/AverageConversion.h"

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
        // The opening must already be in the file: a day whose record is not found fails the
        // product instead of adding one.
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

AverageConversion::AverageConversion()
    : ProductByProductConversion(conversionName(), QStringLiteral("recalculados"), lastRebuiltDay)
{}

QString AverageConversion::conversionName()
{
    return QStringLiteral("Custo médio único: entregas e aberturas");
}

std::vector<files::DataFile *> AverageConversion::files() const
{
    return {&data::POSESTOK, &data::ABERTURA, &data::PRODUTO};
}

QStringList AverageConversion::buildsOn() const
{
    return {DaySumsConversion::conversionName()}; // it recomputes from the day sums
}

// As a rebuild of every day writes it.
bool AverageConversion::writeProduct(quint32 room, const QString &code, const DayBalances &gathered,
                                     QString &failure)
{
    countLooked();
    // A copy, as valuing the openings changes the days and the gathered ones are const.
    DayBalances days = gathered;
    const auto valued = days.valueOpeningsAtCost();
    bool changed = false;
    if (!valued.empty() || days.hasDeliveries()) {
        if (!storeOpeningsAtCost(room, code, valued, failure))
            return false;
        // The rebuild lists here the products whose stock it kept; this conversion does not show
        // the list.
        QStringList kept;
        RebuiltProduct rebuilt{room, 0, lastRebuiltDay, code, days};
        if (!rebuilt.write(failure, kept))
            return false;
        countDetail(1);
        changed = rebuilt.changed;
    } else if (!RebuiltProduct::takeLatestPosition(room, code, &changed)) {
        failure =
            QStringLiteral("Erro gravando PRODUTO (produto %1): %2").arg(code, files::error());
        return false;
    }
    if (changed)
        countChanged(room, code);
    return true;
}

void registerAverageConversion()
{
    data::addOnceConversion([] { return std::make_unique<AverageConversion>(); });
}

} // namespace stock
