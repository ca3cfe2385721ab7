#include "stock/DaySumsConversion.h"

#include "stock/EveryRoomGathering.h"
#include "stock/ExplainedProduct.h"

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
    co_return co_await writeEveryRoomsProducts(
        std::numeric_limits<int32_t>::max(),
        [this](quint32 room, const QString &product, const DayBalances &days, QString &failure) {
            ExplainedProduct explained{room, product, days};
            if (!explained.write(failure))
                return false;
            m_positions += explained.positions;
            m_sums += explained.sumsWritten;
            m_openings += explained.openingAdded ? 1 : 0;
            return true;
        });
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
