#pragma once

#include "platform/files/expr/NameResolver.h"
#include "platform/files/expr/Node.h"
#include "platform/files/expr/Token.h"

#include <QString>
#include <vector>

namespace files::expr {

// Parses filter text into a tree, resolving every name through `resolver`.
// Throws FilterError for malformed or cut-off text, unknown names or functions,
// wrong argument counts, numbers too large for a Decimal and nesting deeper than
// maxDepth (which would otherwise exhaust the stack of the parser or evaluator).
class Parser
{
public:
    static constexpr int maxDepth = 256;

    static NodePtr parse(const QString &text, const NameResolver &resolver);

private:
    Parser(std::vector<Token> tokens, const NameResolver &resolver);

    NodePtr parseOr();
    NodePtr parseAnd();
    NodePtr parseChain(BinaryOp op);
    NodePtr parseComparison();
    NodePtr parseSum();
    NodePtr parseProduct();
    NodePtr parseUnary();
    NodePtr parsePrimary();
    NodePtr parseCall(const Token &name);
    NodePtr parseName(const Token &name);

    const Token &peek() const { return m_tokens[m_next]; }
    Token take();
    void expect(Token::Type type, const char *what);
    void enter(int levels, int offset);
    void leave(int levels) { m_nesting -= levels; }

    std::vector<Token> m_tokens;
    size_t m_next = 0;
    int m_nesting = 0; // open parentheses, calls and prefix operators
    const NameResolver &m_resolver;
};

} // namespace files::expr
