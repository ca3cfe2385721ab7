#pragma once

#include "platform/files/expr/Token.h"

#include <QString>
#include <vector>

namespace files::expr {

// Splits filter text into tokens. Throws FilterError on text the language does not
// have (a lone "<" or "{" inside a string, an unterminated string, a stray character).
class Lexer
{
public:
    static std::vector<Token> tokenize(const QString &text);
};

} // namespace files::expr
