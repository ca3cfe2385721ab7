#pragma once

#include "platform/files/expr/Node.h"
#include "platform/files/expr/RowSource.h"

namespace files::expr {

// Evaluates a parsed filter in C++: bound names are read now, columns come from
// `row` (a tree without columns needs no row).
class Evaluator
{
public:
    static Value evaluate(const Node &node, const RowSource *row = nullptr);
    static bool isTrue(const Node &node, const RowSource *row = nullptr)
    {
        return evaluate(node, row).isTrue();
    }
};

} // namespace files::expr
