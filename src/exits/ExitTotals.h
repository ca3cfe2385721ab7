#pragma once

#include "platform/rt/Decimal.h"

#include <utility>
#include <vector>

namespace exits {

// The totals under the exit form's item list: the items not cancelled, their value and
// their quantities. Items of one package size add up in that package notation; items of
// different sizes share no notation, so their total counts single units.
struct ExitTotals
{
    int items = 0;
    rt::Decimal value;
    rt::Decimal quantity;

    // The items of the exit in VENDAS's buffer (series compared exactly, as the list
    // does); the MOVVENDA and PRODUTO buffers are given back as they were.
    static ExitTotals read();
    // The quantity total of items given as (package size, quantity).
    static rt::Decimal
    quantityTotal(const std::vector<std::pair<rt::Decimal, rt::Decimal>> &quantities);
};

} // namespace exits
