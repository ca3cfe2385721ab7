/*
 * Turns popup-help source text into words that carry the marks of the codes in front of them.
 * parse() cuts the text at spaces and line breaks, strips the leading codes from each piece and
 * passes them to applyCode(), which sets the word's fields. The first unknown code ends the parse
 * with an error and no words.
 */
#include "shell/PopupHelpMarkup.h"

#include "platform/rt/Text.h"

namespace shell {

namespace {

struct ColourCode
{
    const char *code;
    int64_t colour;
};

// Red is in the lowest byte, as the viewer reads it: 255 is pure red and 16711680 pure blue.
const ColourCode popupHelpColours[] = {
    {"<CR>", 255},     {"<CG>", 32768},    {"<CB>", 16711680}, {"<CM>", 128},      {"<CO>", 32896},
    {"<CN>", 8388608}, {"<CP>", 8388736},  {"<CT>", 8421376},  {"<CS>", 12632256}, {"<CL>", 65280},
    {"<CY>", 65535},   {"<CF>", 16711935}, {"<CA>", 16776960}, {"<CW>", 16777215},
};

const char *const popupHelpFonts[] = {"Arial", "Courier", "Ms Sans Serif", "Times New Roman",
                                      "Wingdings"};

// Applies one code to the word; false when the table has no such code.
bool applyCode(const QString &code, PopupHelpWord &word)
{
    // Sets explicit defaults rather than empty values, because the layout takes an empty value as
    // no change.
    if (code == u"<-->") {
        word.fontName = QStringLiteral("Arial");
        word.fontColor = -1;
        word.fontStyle = 400;
        return true;
    }
    for (const ColourCode &c : popupHelpColours)
        if (code == QLatin1String(c.code)) {
            word.fontColor = c.colour;
            return true;
        }
    if (code == u"<FB>" || code == u"<FU>" || code == u"<FI>") {
        // Styles add up, so bold and italic on one word give 4796, which the viewer splits again
        // by its bits.
        word.fontStyle += code == u"<FB>" ? 700 : code == u"<FU>" ? 8192 : 4096;
        return true;
    }
    if (code.startsWith(u"<F") && code.at(2) >= u'1' && code.at(2) <= u'5') {
        word.fontName = QString::fromLatin1(popupHelpFonts[code.at(2).unicode() - u'1']);
        return true;
    }
    if (code.startsWith(u"<B")) {
        // The third character is the number; what is not a digit reads as 0.
        const QChar digit = code.at(2);
        word.bullet = digit.isDigit() ? digit.digitValue() : 0;
        return true;
    }
    if (code == u"<LN>") {
        word.separatorLine = true;
        return true;
    }
    if (code == u"<HD>") {
        word.heading = true;
        return true;
    }
    return false;
}

// Where the first line break starts, and how long it is (CR LF, LF or CR).
qsizetype lineBreakAt(const QString &text, qsizetype &length)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\r') {
            // CR LF counts as one break; otherwise the LF would end a second, empty line.
            length = i + 1 < text.size() && text.at(i + 1) == u'\n' ? 2 : 1;
            return i;
        }
        if (text.at(i) == u'\n') {
            length = 1;
            return i;
        }
    }
    length = 0;
    return -1;
}

} // namespace

PopupHelpMarkup::Parsed PopupHelpMarkup::parse(const QString &source)
{
    Parsed parsed;
    // A word is found by the space or break after it, so the added space closes the last one. For
    // "a b" the loop takes a and b, then stops because the remaining line break holds no space.
    QString text = rt::clip(source) + QStringLiteral(" \r\n");
    int line = 1;
    for (;;) {
        const qsizetype space = text.indexOf(u' ');
        if (space < 0)
            break;
        qsizetype breakLength = 0;
        const qsizetype lineBreak = lineBreakAt(text, breakLength);
        const bool endsLine = lineBreak >= 0 && lineBreak < space;
        const qsizetype end = endsLine ? lineBreak : space;
        PopupHelpWord word;
        QString body = text.left(end);
        text.remove(0, end + (endsLine ? breakLength : 1));
        word.newLine = endsLine;
        // Several codes may stand in a row. When no text follows them, the word is empty but keeps
        // its marks.
        while (body.size() >= 4 && body.at(0) == u'<' && body.at(3) == u'>') {
            const QString code = body.left(4).toUpper();
            if (!applyCode(code, word)) {
                parsed.error = Error{code, line};
                parsed.words.clear();
                return parsed;
            }
            body.remove(0, 4);
        }
        word.word = body.left(PopupHelpWord::maxWord);
        parsed.words.push_back(std::move(word));
        // Counted after the word, so an error names the line its code stands on.
        if (endsLine)
            ++line;
    }
    return parsed;
}

QString PopupHelpMarkup::errorText(const Error &error)
{
    return QStringLiteral("Não é possível reconhecer o código ") + error.code +
           QStringLiteral("| na linha ") + QString::number(error.line) + u'.';
}

} // namespace shell
