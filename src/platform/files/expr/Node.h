#pragma once

#include "platform/files/expr/Binding.h"
#include "platform/files/expr/Value.h"

#include <memory>
#include <vector>

namespace files::expr {

enum class BinaryOp
{
    Equal,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    And,
    Or,
    Add,
    Subtract,
    Multiply,
    Divide,
};

enum class Function
{
    Upper,
    Unaccent,
    Right,
    Instring,
    Match,
    Int,
    Month,
    Day,
    Year,
    Clip,
    Sub,
    Len,
    Abs
};

// One node of a parsed filter. Names are already resolved: a Column is a field of
// a file read by the view (slot of the file, index of the field), a Bound name is
// read through its binding.
struct Node
{
    enum class Type
    {
        Literal,
        Column,
        Bound,
        Not,
        Negate,
        Binary,
        Call
    };

    Type type = Type::Literal;
    Value::Kind kind = Value::Kind::Number; // kind of the result
    int offset = 0;

    Value literal;
    int slot = -1;
    int column = -1;
    Binding binding;
    QString name; // of a Bound name, as written: a kept filter looks it up again
    BinaryOp op = BinaryOp::And;
    Function function = Function::Upper;
    // AND and OR hold their whole chain (two or more terms); every other binary
    // operator holds two.
    std::vector<std::unique_ptr<Node>> children;
    int height = 1; // levels of the tree from here down

    bool isComparison() const
    {
        return type == Type::Binary && op >= BinaryOp::Equal && op <= BinaryOp::GreaterEqual;
    }
    bool isChain() const
    {
        return type == Type::Binary && (op == BinaryOp::And || op == BinaryOp::Or);
    }
    // A result that is always 0 or 1.
    bool isCondition() const
    {
        return isComparison() || isChain() || type == Type::Not ||
               (type == Type::Call && function == Function::Match);
    }
};

using NodePtr = std::unique_ptr<Node>;

} // namespace files::expr
