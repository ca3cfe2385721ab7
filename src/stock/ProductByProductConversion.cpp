/*
 * Keeps the running counts of a conversion that goes through the products one at a time. A derived
 * class reports through the protected count methods as it works, and the progress figures and the
 * summary line are read back from those same counters in the inherited m_progress.
 */
#include "stock/ProductByProductConversion.h"

#include "stock/ConversionSummary.h"

#include "data/files/PRODUTO.h"

namespace stock {

namespace {

// These index the counters in m_progress. The last one is their number, handed to the base
// constructor, so a new counter goes before it.
enum Count
{
    looked,
    detail,
    changedProducts,
    counts
};

} // namespace

ProductByProductConversion::ProductByProductConversion(const QString &name,
                                                       const QString &detailLabel, int32_t lastDay)
    : RoomByRoomConversion(name, counts, lastDay), m_detailLabel(detailLabel)
{}

// The whole file's record count, whatever the room, so processed() reaches it only when
// countLooked() also runs for products left unchanged.
qint64 ProductByProductConversion::total()
{
    return data::PRODUTO.records();
}

qint64 ProductByProductConversion::processed() const
{
    return m_progress.count(looked);
}

qint64 ProductByProductConversion::changed() const
{
    return m_progress.count(changedProducts);
}

void ProductByProductConversion::countLooked()
{
    ++m_progress.count(looked);
}

void ProductByProductConversion::countDetail(qint64 amount)
{
    m_progress.count(detail) += amount;
}

void ProductByProductConversion::countChanged(quint32 room, const QString &code)
{
    ++m_progress.count(changedProducts);
    // The code is filled in last, so a percent sign inside it is not taken for a place marker.
    m_progress.addName(QStringLiteral("%1/%2").arg(room).arg(code));
}

QString ProductByProductConversion::summary() const
{
    return listedSummary(QStringLiteral("%1 %2, alterados %3")
                             .arg(m_detailLabel)
                             .arg(m_progress.count(detail))
                             .arg(m_progress.count(changedProducts)),
                         m_progress.names(), m_progress.count(changedProducts));
}

} // namespace stock
