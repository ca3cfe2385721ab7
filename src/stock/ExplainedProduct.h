#pragma once

#include "stock/DayBalances.h"

#include <QString>

namespace stock {

// One product's positions of an older folder explained by its movements, their balances
// and averages left as they are: each position takes its day's sums, and the stock of the
// first one that its day's movements do not give becomes that day's opening (at the
// position's cost and average). Inside the caller's transaction.
struct ExplainedProduct
{
    quint32 room = 0;
    const QString &code;
    const DayBalances &days;

    qint64 positions = 0;   // looked at
    qint64 sumsWritten = 0; // positions whose sums changed
    bool openingAdded = false;

    // False with `failure` naming the file, the product and the error.
    bool write(QString &failure);
};

} // namespace stock
