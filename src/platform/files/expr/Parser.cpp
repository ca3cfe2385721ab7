/*
 * Builds the node tree of a filter by recursive descent over the lexer's tokens. Control goes from
 * OR to AND, comparison, sum, product, prefix operators and finally primary operands, each level
 * calling the next tighter one; parentheses and call arguments start again at OR. Names are
 * resolved and argument counts checked on the way, so a bad filter fails with a FilterError before
 * it is evaluated. Depth is limited twice: enter and leave count the nesting still open during
 * parsing, and measured checks the height of each finished operator or call node.
 */
#include "platform/files/expr/Parser.h"

#include "platform/files/expr/FilterError.h"
#include "platform/files/expr/Lexer.h"

#include <algorithm>

namespace files::expr {

namespace {

// Describes one callable function: the accepted range of argument counts and the kind of its
// result. Names must be in capitals, because the lexer delivers them so and the lookup compares
// exactly.
struct FunctionInfo
{
    const char16_t *name;
    Function function;
    int minArgs;
    int maxArgs;
    Value::Kind kind;
};

constexpr FunctionInfo functionTable[] = {
    {u"UPPER", Function::Upper, 1, 1, Value::Kind::String},
    {u"UNACCENT", Function::Unaccent, 1, 1, Value::Kind::String},
    {u"RIGHT", Function::Right, 1, 2, Value::Kind::String},
    {u"INSTRING", Function::Instring, 2, 4, Value::Kind::Number},
    {u"MATCH", Function::Match, 2, 3, Value::Kind::Number},
    {u"INT", Function::Int, 1, 1, Value::Kind::Number},
    {u"MONTH", Function::Month, 1, 1, Value::Kind::Number},
    {u"DAY", Function::Day, 1, 1, Value::Kind::Number},
    {u"YEAR", Function::Year, 1, 1, Value::Kind::Number},
    {u"CLIP", Function::Clip, 1, 1, Value::Kind::String},
    {u"SUB", Function::Sub, 3, 3, Value::Kind::String},
    {u"LEN", Function::Len, 1, 1, Value::Kind::Number},
    {u"ABS", Function::Abs, 1, 1, Value::Kind::Number},
};

const FunctionInfo *findFunction(const QString &name)
{
    for (const auto &info : functionTable)
        if (name == QStringView(info.name))
            return &info;
    return nullptr;
}

FilterError tooDeep(int offset)
{
    return FilterError(QStringLiteral("Filtro com aninhamento profundo demais"), offset);
}

// Sets the height from the children and refuses a tree too deep to walk safely.
NodePtr measured(NodePtr node)
{
    // A node without children gets height 1. Operators read in a loop still deepen the tree
    // without any parser recursion: "1 + 2 + 3" has height 3, because the first sum is the left
    // child of the second. The nesting counter does not see that, so the height is checked here.
    int below = 0;
    for (const auto &child : node->children)
        below = std::max(below, child->height);
    node->height = below + 1;
    if (node->height > Parser::maxDepth)
        throw tooDeep(node->offset);
    return node;
}

bool isComparison(BinaryOp op)
{
    switch (op) {
    case BinaryOp::Equal:
    case BinaryOp::NotEqual:
    case BinaryOp::Less:
    case BinaryOp::Greater:
    case BinaryOp::LessEqual:
    case BinaryOp::GreaterEqual:
        return true;
    default:
        return false;
    }
}

// A text read as a number that does not fit would silently read as 0: refused as a
// number literal of that size is.
void refuseOversizedText(BinaryOp op, const Node &operand, const Node &other)
{
    if (operand.type != Node::Type::Literal || !operand.literal.isString())
        return;
    // Arithmetic reads both sides as numbers, while a comparison does so only when the other side
    // is a number. A long run of digits compared with a string therefore stays valid text.
    const bool readAsNumber = !isComparison(op) || other.kind == Value::Kind::Number;
    if (readAsNumber && Value::overflowsAsNumber(operand.literal.toText()))
        throw FilterError(QStringLiteral("Número grande demais no filtro"), operand.offset);
}

NodePtr binary(BinaryOp op, NodePtr left, NodePtr right, int offset)
{
    // Terms of AND and OR are not subject to this check; both sides are tested because either one
    // may be the literal.
    if (op != BinaryOp::And && op != BinaryOp::Or) {
        refuseOversizedText(op, *left, *right);
        refuseOversizedText(op, *right, *left);
    }
    auto node = std::make_unique<Node>();
    node->type = Node::Type::Binary;
    node->op = op;
    node->offset = offset;
    node->kind = Value::Kind::Number;
    node->children.push_back(std::move(left));
    node->children.push_back(std::move(right));
    return measured(std::move(node));
}

NodePtr unary(Node::Type type, NodePtr operand, int offset)
{
    // The inner operand must itself be a 0/1 result. NOT NOT 5 has to keep both nodes, since
    // dropping them would give 5 instead of a truth value.
    if (type == Node::Type::Not && operand->type == Node::Type::Not &&
        operand->children[0]->isCondition())
        return std::move(operand->children[0]); // NOT NOT of a 0/1 result is that result
    // Two minus signs cancel only over a number. Over a string the nodes stay, because the result
    // must be a number and not the original text.
    if (type == Node::Type::Negate && operand->type == Node::Type::Negate &&
        operand->children[0]->kind == Value::Kind::Number)
        return std::move(operand->children[0]);
    auto node = std::make_unique<Node>();
    node->type = type;
    node->kind = Value::Kind::Number;
    node->offset = offset;
    node->children.push_back(std::move(operand));
    return measured(std::move(node));
}

rt::Decimal literalNumber(const Token &token)
{
    // An overflow and an empty parse result both leave this unset, so they end in the same error
    // at the literal's offset.
    std::optional<rt::Decimal> value;
    try {
        value = rt::Decimal::parse(token.text);
    } catch (const rt::DecimalOverflow &) {
    }
    if (!value)
        throw FilterError(QStringLiteral("Número grande demais no filtro"), token.offset);
    return *value;
}

} // namespace

NodePtr Parser::parse(const QString &text, const NameResolver &resolver)
{
    Parser parser(Lexer::tokenize(text), resolver);
    // Text made only of blanks also arrives here as a lone End token.
    if (parser.peek().type == Token::Type::End)
        throw FilterError(QStringLiteral("Filtro vazio"), 0);
    NodePtr root = parser.parseOr();
    // parseOr stops at the first token it cannot use, so leftovers must be refused here: in "A =
    // 1)" the error points at the closing parenthesis.
    if (parser.peek().type != Token::Type::End)
        throw FilterError(QStringLiteral("Texto inesperado no filtro"), parser.peek().offset);
    return root;
}

Parser::Parser(std::vector<Token> tokens, const NameResolver &resolver)
    : m_tokens(std::move(tokens)), m_resolver(resolver)
{}

Token Parser::take()
{
    // End is handed out but never passed, so peeking stays within the list however often the
    // parser takes a token.
    Token token = m_tokens[m_next];
    if (token.type != Token::Type::End)
        ++m_next;
    return token;
}

void Parser::enter(int levels, int offset)
{
    // Counts the levels before the parser descends into them, so the limit stops the recursion
    // while it is still shallow. Callers give the levels back with leave once the nested part is
    // read; after an error the whole parse is abandoned.
    m_nesting += levels;
    if (m_nesting > maxDepth)
        throw tooDeep(offset);
}

void Parser::expect(Token::Type type, const char *what)
{
    if (peek().type != type)
        throw FilterError(QStringLiteral("Esperado %1").arg(QLatin1String(what)), peek().offset);
    take();
}

NodePtr Parser::parseOr()
{
    return parseChain(BinaryOp::Or);
}

NodePtr Parser::parseAnd()
{
    return parseChain(BinaryOp::And);
}

// A run of terms joined by one operator becomes one node holding them all, so
// that thousands of terms make a flat list rather than a deep tree.
NodePtr Parser::parseChain(BinaryOp op)
{
    const auto joiner = op == BinaryOp::Or ? Token::Type::Or : Token::Type::And;
    // The terms of an OR are AND chains and those of an AND are comparisons, which makes AND bind
    // tighter: "a OR b AND c" is read as a OR (b AND c).
    auto term = [&] { return op == BinaryOp::Or ? parseAnd() : parseComparison(); };
    NodePtr first = term();
    // A single term is returned as it is, so a chain node has at least two children.
    if (peek().type != joiner)
        return first;
    auto chain = std::make_unique<Node>();
    chain->type = Node::Type::Binary;
    chain->op = op;
    chain->kind = Value::Kind::Number;
    chain->offset = peek().offset;
    auto add = [&](NodePtr node) {
        // Lifting one level is enough, since an inner chain was flattened in the same way when it
        // was built. A chain of the other operator stays a single term.
        if (node->isChain() && node->op == op) // "(a OR b) OR c": one chain
            for (auto &inner : node->children)
                chain->children.push_back(std::move(inner));
        else
            chain->children.push_back(std::move(node));
    };
    add(std::move(first));
    while (peek().type == joiner) {
        take();
        add(term());
    }
    // The height is one more than that of the tallest term, however many terms there are.
    return measured(std::move(chain));
}

// Comparisons group from the left: "A = B = C" compares the 0/1 result of A = B with C.
NodePtr Parser::parseComparison()
{
    NodePtr left = parseSum();
    for (;;) {
        BinaryOp op;
        switch (peek().type) {
        case Token::Type::Equal:
            op = BinaryOp::Equal;
            break;
        case Token::Type::NotEqual:
            op = BinaryOp::NotEqual;
            break;
        case Token::Type::Less:
            op = BinaryOp::Less;
            break;
        case Token::Type::Greater:
            op = BinaryOp::Greater;
            break;
        case Token::Type::LessEqual:
            op = BinaryOp::LessEqual;
            break;
        case Token::Type::GreaterEqual:
            op = BinaryOp::GreaterEqual;
            break;
        default:
            return left;
        }
        const int offset = take().offset;
        left = binary(op, std::move(left), parseSum(), offset);
    }
}

NodePtr Parser::parseSum()
{
    NodePtr left = parseProduct();
    for (;;) {
        const auto type = peek().type;
        if (type != Token::Type::Plus && type != Token::Type::Minus)
            return left;
        const int offset = take().offset;
        // The finished sum becomes the left operand of the next one, so "9 - 3 - 2" is (9 - 3) - 2
        // = 4.
        left = binary(type == Token::Type::Plus ? BinaryOp::Add : BinaryOp::Subtract,
                      std::move(left), parseProduct(), offset);
    }
}

NodePtr Parser::parseProduct()
{
    NodePtr left = parseUnary();
    for (;;) {
        const auto type = peek().type;
        if (type != Token::Type::Times && type != Token::Type::Divide)
            return left;
        const int offset = take().offset;
        left = binary(type == Token::Type::Times ? BinaryOp::Multiply : BinaryOp::Divide,
                      std::move(left), parseUnary(), offset);
    }
}

// Prefix operators bind tighter than every binary one, so "NOT A = 1" compares the result of NOT A
// with 1.
NodePtr Parser::parseUnary()
{
    // Prefix operators are read in a loop: a long run of them must not recurse.
    std::vector<Token> prefixes;
    for (;;) {
        const auto type = peek().type;
        if (type != Token::Type::Not && type != Token::Type::Minus && type != Token::Type::Plus)
            break;
        prefixes.push_back(take());
        // Each prefix counts as a level while its operand is read, so a long run is refused here,
        // before any node is made for it.
        enter(1, prefixes.back().offset);
    }
    NodePtr operand = parsePrimary();
    leave(int(prefixes.size()));
    // The prefix nearest the operand is applied first, hence the reverse order. A plus adds no
    // node and leaves the operand's kind unchanged.
    for (auto it = prefixes.rbegin(); it != prefixes.rend(); ++it) {
        if (it->type == Token::Type::Plus)
            continue;
        // A minus before a number is folded into the literal, so "-5" is one Literal node. The
        // MATCH mode check and others that look for a literal then see the signed value.
        if (it->type == Token::Type::Minus && operand->type == Node::Type::Literal &&
            operand->literal.isNumber()) {
            operand->literal = Value::number(-operand->literal.toNumber());
            operand->offset = it->offset;
            continue;
        }
        operand = unary(it->type == Token::Type::Not ? Node::Type::Not : Node::Type::Negate,
                        std::move(operand), it->offset);
    }
    return operand;
}

NodePtr Parser::parsePrimary()
{
    const Token token = take();
    switch (token.type) {
    case Token::Type::Number: {
        auto node = std::make_unique<Node>();
        node->type = Node::Type::Literal;
        node->offset = token.offset;
        node->kind = Value::Kind::Number;
        node->literal = Value::number(literalNumber(token));
        return node;
    }
    case Token::Type::String: {
        auto node = std::make_unique<Node>();
        node->type = Node::Type::Literal;
        node->offset = token.offset;
        node->kind = Value::Kind::String;
        node->literal = Value::string(token.text);
        return node;
    }
    case Token::Type::LeftParen: {
        enter(1, token.offset);
        NodePtr inner = parseOr();
        expect(Token::Type::RightParen, "')'");
        leave(1);
        // Parentheses leave no node of their own; the shape of the tree already holds the
        // grouping.
        return inner;
    }
    case Token::Type::Name:
        // Only a following "(" makes a name a call, so a field may share its name with a function,
        // such as DAY.
        if (peek().type == Token::Type::LeftParen)
            return parseCall(token);
        return parseName(token);
    case Token::Type::End:
        throw FilterError(QStringLiteral("Filtro incompleto"), token.offset);
    default:
        throw FilterError(QStringLiteral("Operando esperado"), token.offset);
    }
}

NodePtr Parser::parseCall(const Token &name)
{
    const FunctionInfo *info = findFunction(name.text);
    if (!info)
        throw FilterError(QStringLiteral("Função desconhecida: %1").arg(name.text), name.offset);
    enter(1, take().offset); // "("
    auto node = std::make_unique<Node>();
    node->type = Node::Type::Call;
    node->function = info->function;
    node->kind = info->kind;
    node->offset = name.offset;
    // An empty list must skip parseOr, which would fail on the closing parenthesis. The count
    // check below then reports the missing arguments.
    if (peek().type != Token::Type::RightParen) {
        node->children.push_back(parseOr());
        while (peek().type == Token::Type::Comma) {
            take();
            node->children.push_back(parseOr());
        }
    }
    expect(Token::Type::RightParen, "')'");
    leave(1);
    const int count = int(node->children.size());
    if (count < info->minArgs || count > info->maxArgs)
        throw FilterError(QStringLiteral("Número de argumentos errado em %1").arg(name.text),
                          name.offset);
    // The mode has to be a literal, so that an unsupported one is refused while parsing. "+16" and
    // "(16)" pass, as neither leaves an extra node, but a column or "15 + 1" does not.
    if (info->function == Function::Match && count == 3) {
        const Node &mode = *node->children[2];
        const bool known = mode.type == Node::Type::Literal && mode.literal.isNumber() &&
                           (mode.literal.toNumber() == 1 || mode.literal.toNumber() == 16 ||
                            mode.literal.toNumber() == 17);
        if (!known)
            throw FilterError(QStringLiteral("Modo de MATCH não suportado"), mode.offset);
    }
    return measured(std::move(node));
}

NodePtr Parser::parseName(const Token &name)
{
    // The lexer has already put the name in capitals, as the resolver requires.
    const auto resolved = m_resolver.resolve(name.text);
    if (!resolved)
        throw FilterError(QStringLiteral("Nome desconhecido: %1").arg(name.text), name.offset);
    auto node = std::make_unique<Node>();
    node->offset = name.offset;
    node->kind = resolved->kind;
    if (resolved->isColumn) {
        node->type = Node::Type::Column;
        node->slot = resolved->slot;
        node->column = resolved->column;
    } else {
        node->type = Node::Type::Bound;
        node->binding = resolved->binding;
        // This is the token's text, so it is in capitals whatever the case in the filter.
        node->name = name.text;
        // A binding without a reader could not supply a value later, so it is refused while the
        // name's offset is at hand.
        if (!node->binding.read)
            throw FilterError(QStringLiteral("Nome sem valor: %1").arg(name.text), name.offset);
    }
    return node;
}

} // namespace files::expr
