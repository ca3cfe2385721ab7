#include "platform/files/expr/Parser.h"

#include "platform/files/expr/FilterError.h"
#include "platform/files/expr/Lexer.h"

namespace files::expr {

namespace {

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

NodePtr binary(BinaryOp op, NodePtr left, NodePtr right, int offset)
{
    auto node = std::make_unique<Node>();
    node->type = Node::Type::Binary;
    node->op = op;
    node->offset = offset;
    node->kind = Value::Kind::Number;
    node->children.push_back(std::move(left));
    node->children.push_back(std::move(right));
    return node;
}

} // namespace

NodePtr Parser::parse(const QString &text, const NameResolver &resolver)
{
    Parser parser(Lexer::tokenize(text), resolver);
    if (parser.peek().type == Token::Type::End)
        throw FilterError(QStringLiteral("Filtro vazio"), 0);
    NodePtr root = parser.parseOr();
    if (parser.peek().type != Token::Type::End)
        throw FilterError(QStringLiteral("Texto inesperado no filtro"), parser.peek().offset);
    return root;
}

Parser::Parser(std::vector<Token> tokens, const NameResolver &resolver)
    : m_tokens(std::move(tokens)), m_resolver(resolver)
{}

Token Parser::take()
{
    Token token = m_tokens[m_next];
    if (token.type != Token::Type::End)
        ++m_next;
    return token;
}

void Parser::expect(Token::Type type, const char *what)
{
    if (peek().type != type)
        throw FilterError(QStringLiteral("Esperado %1").arg(QLatin1String(what)), peek().offset);
    take();
}

NodePtr Parser::parseOr()
{
    NodePtr left = parseAnd();
    while (peek().type == Token::Type::Or) {
        const int offset = take().offset;
        left = binary(BinaryOp::Or, std::move(left), parseAnd(), offset);
    }
    return left;
}

NodePtr Parser::parseAnd()
{
    NodePtr left = parseComparison();
    while (peek().type == Token::Type::And) {
        const int offset = take().offset;
        left = binary(BinaryOp::And, std::move(left), parseComparison(), offset);
    }
    return left;
}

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

NodePtr Parser::parseUnary()
{
    const auto type = peek().type;
    if (type == Token::Type::Not || type == Token::Type::Minus || type == Token::Type::Plus) {
        const int offset = take().offset;
        NodePtr operand = parseUnary();
        if (type == Token::Type::Plus)
            return operand;
        if (type == Token::Type::Minus && operand->type == Node::Type::Literal &&
            operand->literal.isNumber()) {
            operand->literal = Value::number(-operand->literal.toNumber());
            operand->offset = offset;
            return operand;
        }
        auto node = std::make_unique<Node>();
        node->type = type == Token::Type::Not ? Node::Type::Not : Node::Type::Negate;
        node->kind = Value::Kind::Number;
        node->offset = offset;
        node->children.push_back(std::move(operand));
        return node;
    }
    return parsePrimary();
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
        node->literal = Value::number(Value::numberFromText(token.text));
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
        NodePtr inner = parseOr();
        expect(Token::Type::RightParen, "')'");
        return inner;
    }
    case Token::Type::Name:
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
    take(); // "("
    auto node = std::make_unique<Node>();
    node->type = Node::Type::Call;
    node->function = info->function;
    node->kind = info->kind;
    node->offset = name.offset;
    if (peek().type != Token::Type::RightParen) {
        node->children.push_back(parseOr());
        while (peek().type == Token::Type::Comma) {
            take();
            node->children.push_back(parseOr());
        }
    }
    expect(Token::Type::RightParen, "')'");
    const int count = int(node->children.size());
    if (count < info->minArgs || count > info->maxArgs)
        throw FilterError(QStringLiteral("Número de argumentos errado em %1").arg(name.text),
                          name.offset);
    if (info->function == Function::Match && count == 3) {
        const Node &mode = *node->children[2];
        const bool known = mode.type == Node::Type::Literal && mode.literal.isNumber() &&
                           (mode.literal.toNumber() == 1 || mode.literal.toNumber() == 16 ||
                            mode.literal.toNumber() == 17);
        if (!known)
            throw FilterError(QStringLiteral("Modo de MATCH não suportado"), mode.offset);
    }
    return node;
}

NodePtr Parser::parseName(const Token &name)
{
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
        if (!node->binding.read)
            throw FilterError(QStringLiteral("Nome sem valor: %1").arg(name.text), name.offset);
    }
    return node;
}

} // namespace files::expr
