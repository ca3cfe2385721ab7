/*
 * Turns filter text into a flat token list in one pass from left to right, with an End token
 * closing the list. Names and keywords are put in capitals here, so later lookups need not care
 * about case. Each token keeps the offset where it starts, which lets the parser point at the
 * place of an error.
 */
#include "platform/files/expr/Lexer.h"

#include "platform/files/expr/FilterError.h"

namespace files::expr {

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

// A colon may appear inside a name but not start one, so a prefixed name such as "ABC:FIELD" is a
// single token.
bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u':';
}

// Narrower than QChar's own digit test, which also accepts digits of other scripts.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

std::vector<Token> Lexer::tokenize(const QString &text)
{
    std::vector<Token> tokens;
    const int n = text.size();
    int i = 0;
    auto push = [&](Token::Type type, int offset, QString value = {}) {
        tokens.push_back(Token{type, std::move(value), offset});
    };
    while (i < n) {
        const QChar c = text[i];
        const int start = i;
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // A leading point needs a digit after it: ".5" is a number, while a lone "." ends as an
        // unexpected character.
        if (isAsciiDigit(c) || (c == u'.' && i + 1 < n && isAsciiDigit(text[i + 1]))) {
            while (i < n && isAsciiDigit(text[i]))
                ++i;
            // The digits after the point may be missing, so "5." is accepted.
            if (i < n && text[i] == u'.') {
                ++i;
                while (i < n && isAsciiDigit(text[i]))
                    ++i;
            }
            // Without this check "12AB" would split into a number and a name.
            if (i < n && isNamePart(text[i]))
                throw FilterError(QStringLiteral("Número mal formado"), start);
            push(Token::Type::Number, start, text.mid(start, i - start));
            continue;
        }
        if (c == u'\'') {
            QString value;
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar d = text[i];
                if (d == u'\'') {
                    // A doubled quote is one quote of the text: 'a''b' gives a'b. This test must
                    // come before the closing one, or the string would end at the first quote of
                    // the pair.
                    if (i + 1 < n && text[i + 1] == u'\'') {
                        value += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                if (d == u'<' || d == u'{') {
                    // Doubled they stand for themselves; alone they would start a
                    // repeat count or a character code, which filters do not use.
                    if (i + 1 < n && text[i + 1] == d) {
                        value += d;
                        i += 2;
                        continue;
                    }
                    throw FilterError(QStringLiteral("Caractere especial não dobrado em texto"), i);
                }
                value += d;
                ++i;
            }
            // The error points at the opening quote, since the scan has already reached the end of
            // the text.
            if (!closed)
                throw FilterError(QStringLiteral("Texto sem aspa final"), start);
            push(Token::Type::String, start, value);
            continue;
        }
        if (isNameStart(c)) {
            while (i < n && isNamePart(text[i]))
                ++i;
            // The whole run is compared with the keywords, so "ORDER" stays a name although it
            // starts with OR.
            const QString name = text.mid(start, i - start).toUpper();
            if (name == u"AND")
                push(Token::Type::And, start);
            else if (name == u"OR")
                push(Token::Type::Or, start);
            else if (name == u"NOT")
                push(Token::Type::Not, start);
            else
                push(Token::Type::Name, start, name);
            continue;
        }
        // At the end of the text this is a null character, which matches none of the second
        // characters tested below.
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        switch (c.unicode()) {
        case '(':
            push(Token::Type::LeftParen, start);
            break;
        case ')':
            push(Token::Type::RightParen, start);
            break;
        case ',':
            push(Token::Type::Comma, start);
            break;
        case '+':
            push(Token::Type::Plus, start);
            break;
        case '-':
            push(Token::Type::Minus, start);
            break;
        case '*':
            push(Token::Type::Times, start);
            break;
        case '/':
            push(Token::Type::Divide, start);
            break;
        // "=<" and "=>" are read as "<=" and ">=".
        case '=':
            if (next == u'<') {
                push(Token::Type::LessEqual, start);
                ++i;
            } else if (next == u'>') {
                push(Token::Type::GreaterEqual, start);
                ++i;
            } else {
                push(Token::Type::Equal, start);
            }
            break;
        case '<':
            if (next == u'>') {
                push(Token::Type::NotEqual, start);
                ++i;
            } else if (next == u'=') {
                push(Token::Type::LessEqual, start);
                ++i;
            } else {
                push(Token::Type::Less, start);
            }
            break;
        case '>':
            if (next == u'=') {
                push(Token::Type::GreaterEqual, start);
                ++i;
            } else {
                push(Token::Type::Greater, start);
            }
            break;
        // "~" negates the comparison sign right after it, so "~<" is ">=" and "~>" is "<="; on its
        // own it is NOT. A blank between them keeps them as two tokens.
        case '~':
            if (next == u'=') {
                push(Token::Type::NotEqual, start);
                ++i;
            } else if (next == u'<') {
                push(Token::Type::GreaterEqual, start);
                ++i;
            } else if (next == u'>') {
                push(Token::Type::LessEqual, start);
                ++i;
            } else {
                push(Token::Type::Not, start);
            }
            break;
        default:
            throw FilterError(QStringLiteral("Caractere inesperado '%1'").arg(c), start);
        }
        // Steps over the operator's last character; two-character operators have already moved
        // past their first.
        ++i;
    }
    // The parser relies on this token to stop, even for empty text.
    push(Token::Type::End, n);
    return tokens;
}

} // namespace files::expr
