#pragma once

#include "stock/RoomByRoomConversion.h"

namespace stock {

// A room-by-room conversion that looks at each product once: its progress is the products
// looked at, its summary a count of its own (named by `detailLabel`) and the products it
// changed, listed as far as the log's line holds them.
class ProductByProductConversion : public RoomByRoomConversion
{
public:
    qint64 total() override;
    qint64 processed() const override;
    qint64 changed() const override;
    QString summary() const override;

protected:
    ProductByProductConversion(const QString &name, const QString &detailLabel, int32_t lastDay);

    void countLooked();
    void countDetail(qint64 amount);
    void countChanged(quint32 room, const QString &code);

private:
    QString m_detailLabel;
};

} // namespace stock
