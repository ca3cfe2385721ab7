#pragma once

#include "stock/DayBalances.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace stock {

// One product's rebuilt period written inside the caller's transaction: its positions of
// the period replaced by the recomputed ones (only what changes is written), the change
// carried through its later positions, and its stock and average taken from its latest
// position (one write, none when nothing changes).
struct RebuiltProduct
{
    quint32 room;
    int32_t from;
    int32_t to;
    QString code;
    DayBalances &days;

    // false on a failed write, `failure` naming the file and the error. Stock that no
    // record or movement explains is kept in an opening and named in `keptStocks`.
    bool write(QString &failure, QStringList &keptStocks);
    bool changed = false; // a position or the product written

    // The product takes its latest position's balance, average and cost price (no write
    // when it holds them, none without a position or a product); `changed` tells whether it was
    // written.
    static bool takeLatestPosition(quint32 room, const QString &code, bool *changed = nullptr);

private:
    bool writePositions();
    std::optional<rt::Decimal> restBeforePeriod(const rt::Decimal &packageSize);
    bool openRest(const rt::Decimal &rest, const rt::Decimal &cost, QString &failure);
};

} // namespace stock
