#pragma once

#include "platform/rt/Decimal.h"

#include <QString>
#include <vector>

namespace abc {

// One product of a stock room in the ABC curve.
struct AbcEntry
{
    qint64 stockRoom = 0;
    QString product;
    rt::Decimal cost;        // PRO:PRECOCUSTO
    rt::Decimal averageCost; // PRO:PRECOCUSTOMEDIO
    rt::Decimal value;       // cost x average cost, two places
    rt::Decimal percent;     // share of the total value, two places
    QChar abcClass;          // 'A', 'B', 'C'; null until classified
};

// The product's value: its two prices multiplied, kept with two places.
rt::Decimal abcValue(const rt::Decimal &cost, const rt::Decimal &averageCost);

// Shares, order and classes of the entries: by value, highest first (equal values by
// product code); A takes about the first 80 % of the total value, B the next 15 %
// counted afresh, C the rest. An entry past a class's limit joins it only when the
// room left before it is larger than its overshoot, or when the class is still empty.
// With a total of 0 every share is 0.
void classify(std::vector<AbcEntry> &entries);

} // namespace abc
