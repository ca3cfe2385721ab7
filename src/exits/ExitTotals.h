#pragma once

#include "platform/rt/Decimal.h"

namespace exits {

// The totals under the exit form's item list: the items not cancelled, their value and
// their quantities added in package notation, each with its own product's package size.
struct ExitTotals
{
    int items = 0;
    rt::Decimal value;
    rt::Decimal quantity;

    // The items of the exit in VENDAS's buffer (series compared exactly, as the list
    // does); the MOVVENDA and PRODUTO buffers are given back as they were.
    static ExitTotals read();
};

} // namespace exits
