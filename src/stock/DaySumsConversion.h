#pragma once

#include "stock/RoomByRoomConversion.h"

namespace stock {

// Once for a folder whose positions were kept before they held their day's movements:
// each room's positions take the sums of their day from the movements the rebuild
// gathers, and each product's first position, where its day's movements do not give its
// balance, gets an opening for the rest. Balances and averages stay as they are.
class DaySumsConversion : public RoomByRoomConversion
{
public:
    DaySumsConversion();
    static QString conversionName();
    QString name() const override { return conversionName(); }
    std::vector<files::DataFile *> files() const override;
    qint64 total() override;
    qint64 processed() const override;
    qint64 changed() const override;
    QString summary() const override;

protected:
    bool writeProduct(quint32 room, const QString &code, const DayBalances &days,
                      QString &failure) override;
};

// Adds it to the program's one-time conversions.
void registerDaySumsConversion();

} // namespace stock
