#pragma once

#include "platform/files/expr/Value.h"

namespace files::expr {

// The values of the columns a filter reads from the row being tested.
class RowSource
{
public:
    virtual ~RowSource() = default;
    virtual Value column(int slot, int column) const = 0;
};

} // namespace files::expr
