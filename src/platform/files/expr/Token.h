#pragma once

#include <QString>

namespace files::expr {

struct Token
{
    enum class Type
    {
        End,
        Number,
        String,
        Name,
        LeftParen,
        RightParen,
        Comma,
        Equal,
        NotEqual,
        Less,
        Greater,
        LessEqual,
        GreaterEqual,
        Not,
        And,
        Or,
        Plus,
        Minus,
        Times,
        Divide,
    };

    Type type = Type::End;
    QString text; // number digits, unescaped string, or the name in capitals
    int offset = 0;
};

} // namespace files::expr
