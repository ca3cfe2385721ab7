/*
 * Computes the value of an expression tree by recursion from evaluate(), taking columns from an
 * optional row and bound names through their readers. Overflow travels as a special Value rather
 * than an exception: arithmetic and the number functions pass it on, and a comparison turns it
 * into false. chain() handles And/Or and call() the functions, both evaluating their children
 * through evaluate() again.
 */
#include "platform/files/expr/Evaluator.h"

#include "platform/files/expr/Functions.h"

namespace files::expr {

namespace {

// Drops the fraction and clamps to the range of int: 3000000000 gives 2147483647.
int toInt(const Value &v)
{
    try {
        const long long n = v.toNumber().truncated().toInt64();
        return n > INT32_MAX ? INT32_MAX : (n < INT32_MIN ? INT32_MIN : int(n));
    } catch (const rt::DecimalOverflow &) {
        // The number does not fit even 64 bits; its sign picks the limit.
        return v.toNumber().isNegative() ? INT32_MIN : INT32_MAX;
    }
}

Value arithmetic(BinaryOp op, const Value &a, const Value &b)
{
    // Checked before the conversion to Decimal, which would lose the overflow mark.
    if (a.isOverflow() || b.isOverflow())
        return Value::overflow();
    const rt::Decimal x = a.toNumber();
    const rt::Decimal y = b.toNumber();
    try {
        switch (op) {
        case BinaryOp::Add:
            return Value::number(x + y);
        case BinaryOp::Subtract:
            return Value::number(x - y);
        case BinaryOp::Multiply:
            return Value::number(x * y);
        // Only Divide gets here, since evaluate() passes no operator but the four arithmetic ones.
        default:
            // Division by zero gives 0, as the runtime does, instead of stopping.
            return Value::number(y.isZero() ? rt::Decimal(0) : x / y);
        }
    } catch (const rt::DecimalOverflow &) {
        return Value::overflow();
    }
}

// Functions of a number carry an overflow on; the text functions read it as 0.
bool carriesOverflow(Function function)
{
    switch (function) {
    case Function::Int:
    case Function::Month:
    case Function::Day:
    case Function::Year:
    case Function::Abs:
        return true;
    default:
        return false;
    }
}

// Evaluates the terms in order and stops at the first that settles the result: a false one for
// And, a true one for Or. Later terms are then not read at all. Without a deciding term And gives
// true and Or gives false.
Value chain(const Node &node, const RowSource *row)
{
    const bool isAnd = node.op == BinaryOp::And;
    for (const auto &term : node.children)
        if (Evaluator::evaluate(*term, row).isTrue() != isAnd)
            return Value::boolean(!isAnd);
    return Value::boolean(isAnd);
}

Value call(const Node &node, const RowSource *row)
{
    // Every argument is evaluated before the function is chosen, so none is skipped. The code
    // below indexes args without checking, so the tree must already hold as many children as the
    // function requires.
    std::vector<Value> args;
    args.reserve(node.children.size());
    for (const auto &child : node.children)
        args.push_back(Evaluator::evaluate(*child, row));
    if (carriesOverflow(node.function) && args[0].isOverflow())
        return Value::overflow();
    namespace fn = functions;
    switch (node.function) {
    case Function::Upper:
        return Value::string(fn::upper(args[0]));
    case Function::Unaccent:
        return Value::string(fn::unaccent(args[0]));
    // Optional arguments show in the number of children: the length here, and for Instring and
    // Match the trailing numbers, which are 1 when left out.
    case Function::Right:
        return Value::string(args.size() > 1 ? fn::right(args[0], toInt(args[1]))
                                             : fn::right(args[0]));
    case Function::Instring:
        return Value::number(fn::instring(args[0], args[1], args.size() > 2 ? toInt(args[2]) : 1,
                                          args.size() > 3 ? toInt(args[3]) : 1));
    case Function::Match:
        return Value::boolean(fn::match(args[0], args[1], args.size() > 2 ? toInt(args[2]) : 1));
    case Function::Int:
        return Value::number(fn::integer(args[0]));
    case Function::Month:
        return Value::number(fn::month(args[0]));
    case Function::Day:
        return Value::number(fn::dayOfMonth(args[0]));
    case Function::Year:
        return Value::number(fn::year(args[0]));
    case Function::Clip:
        return Value::string(fn::clip(args[0]));
    case Function::Sub:
        return Value::string(fn::sub(args[0], toInt(args[1]), toInt(args[2])));
    case Function::Len:
        return Value::number(fn::length(args[0]));
    case Function::Abs: {
        const rt::Decimal x = args[0].toNumber();
        return Value::number(x.isNegative() ? -x : x);
    }
    }
    return Value();
}

} // namespace

Value Evaluator::evaluate(const Node &node, const RowSource *row)
{
    switch (node.type) {
    case Node::Type::Literal:
        return node.literal;
    case Node::Type::Column:
        // Without a row a text column reads as an empty string and any other as a default Value,
        // so an expression can be evaluated with no record at hand.
        return row ? row->column(node.slot, node.column)
                   : (node.kind == Value::Kind::String ? Value::string(QString()) : Value());
    case Node::Type::Bound:
        return node.binding.read();
    case Node::Type::Not:
        return Value::boolean(!evaluate(*node.children[0], row).isTrue());
    case Node::Type::Negate: {
        const Value operand = evaluate(*node.children[0], row);
        // An overflow is returned as it is, for it has no number to negate.
        return operand.isOverflow() ? operand : Value::number(-operand.toNumber());
    }
    case Node::Type::Call:
        return call(node, row);
    case Node::Type::Binary:
        break;
    }
    // Must come before the operands are taken: a chain holds a list of terms, while the code below
    // reads exactly two children.
    if (node.isChain())
        return chain(node, row);
    const Node &left = *node.children[0];
    const Node &right = *node.children[1];
    switch (node.op) {
    case BinaryOp::Add:
    case BinaryOp::Subtract:
    case BinaryOp::Multiply:
    case BinaryOp::Divide:
        return arithmetic(node.op, evaluate(left, row), evaluate(right, row));
    default:
        break;
    }
    const Value a = evaluate(left, row);
    const Value b = evaluate(right, row);
    // No comparison with an overflow holds, not even NotEqual. A Not around it therefore gives
    // true.
    if (a.isOverflow() || b.isOverflow())
        return Value::boolean(false);
    // One three-way result serves all six operators; its sign tells which side is greater, and
    // GreaterEqual is the default case.
    const int order = Value::compare(a, b);
    switch (node.op) {
    case BinaryOp::Equal:
        return Value::boolean(order == 0);
    case BinaryOp::NotEqual:
        return Value::boolean(order != 0);
    case BinaryOp::Less:
        return Value::boolean(order < 0);
    case BinaryOp::Greater:
        return Value::boolean(order > 0);
    case BinaryOp::LessEqual:
        return Value::boolean(order <= 0);
    default:
        return Value::boolean(order >= 0);
    }
}

} // namespace files::expr
