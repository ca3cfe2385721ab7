/*
 * Hands each product's gathered days to ExplainedProduct, which does the writing, and keeps the
 * tallies of what came of it. The base class supplies the products and m_progress; total,
 * processed, changed and summary report from the record count and those tallies.
 */
#include "stock/DaySumsConversion.h"

#include "stock/ExplainedProduct.h"

#include "data/files/ABERTURA.h"
#include "data/files/POSESTOK.h"

#include <limits>

namespace stock {

namespace {
// The running count.
enum Count
{
    positions,
    sums,
    openings,
    // Must stay last: its value is the number of counters given to the base class.
    counts
};
} // namespace

DaySumsConversion::DaySumsConversion()
    : RoomByRoomConversion(conversionName(), counts, std::numeric_limits<int32_t>::max())
{}

QString DaySumsConversion::conversionName()
{
    return QStringLiteral("Somas do dia e aberturas das posições");
}

std::vector<files::DataFile *> DaySumsConversion::files() const
{
    return {&data::POSESTOK, &data::ABERTURA};
}

qint64 DaySumsConversion::total()
{
    return data::POSESTOK.records();
}

qint64 DaySumsConversion::processed() const
{
    // Counted in positions, the same unit as total, so the two can be compared.
    return m_progress.count(positions);
}

qint64 DaySumsConversion::changed() const
{
    return m_progress.count(sums) + m_progress.count(openings);
}

bool DaySumsConversion::writeProduct(quint32 room, const QString &code, const DayBalances &days,
                                     QString &failure)
{
    ExplainedProduct explained{room, code, days};
    // A failed product returns before the tallies, so they hold successful products only.
    if (!explained.write(failure))
        return false;
    m_progress.count(positions) += explained.positions;
    m_progress.count(sums) += explained.sumsWritten;
    m_progress.count(openings) += explained.openingAdded ? 1 : 0;
    return true;
}

QString DaySumsConversion::summary() const
{
    return QStringLiteral("POSESTOK %1, ABERTURA %2")
        .arg(m_progress.count(sums))
        .arg(m_progress.count(openings));
}

void registerDaySumsConversion()
{
    data::addOnceConversion([] { return std::make_unique<DaySumsConversion>(); });
}

} // namespace stock
