#include "stock/DaySumsConversion.h"

#include "stock/BalanceRebuild.h"
#include "stock/ExplainedProduct.h"
#include "stock/PositionRooms.h"
#include "stock/ReconstituiSaldos.h"

#include "data/files/ABERTURA.h"
#include "data/files/POSESTOK.h"

#include <limits>

namespace stock {

QString DaySumsConversion::name() const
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

// Room by room, the rebuild's gathering over every day, each product written by
// ExplainedProduct in the slices' transactions.
QCoro::Task<bool> DaySumsConversion::work()
{
    m_positions = m_sums = m_openings = 0;
    for (const quint32 room : roomsWithPositions()) {
        const auto done = co_await runLockedRebuild(
            room, 0, std::numeric_limits<int32_t>::max(), [this, room](BalanceRebuild &run) {
                run.productWriter = [this, room](const QString &product, const DayBalances &days,
                                                 QString &failure) {
                    ExplainedProduct explained{room, product, days};
                    if (!explained.write(failure))
                        return false;
                    m_positions += explained.positions;
                    m_sums += explained.sumsWritten;
                    m_openings += explained.openingAdded ? 1 : 0;
                    return true;
                };
            });
        if (!done.value_or(false))
            co_return false;
    }
    co_return true;
}

QString DaySumsConversion::summary() const
{
    return QStringLiteral("POSESTOK %1, ABERTURA %2").arg(m_sums).arg(m_openings);
}

void registerDaySumsConversion()
{
    data::addOnceConversion([] { return std::make_unique<DaySumsConversion>(); });
}

} // namespace stock
