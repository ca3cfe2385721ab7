#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace shell {

// One word of a popup-help text with the marks its leading codes gave it.
struct PopupHelpWord
{
    static constexpr int maxWord = 49;

    QString word;          // without its codes, at most maxWord characters
    QString fontName;      // empty: none chosen on this word
    int64_t fontColor = 0; // 0: none chosen; -1 the window's default
    int fontStyle = 0;     // the sum of the style codes on this word, 0 if none
    int bullet = -1;       // -1 none, 0 a plain bullet, 1 to 9 a numbered one
    bool separatorLine = false;
    bool heading = false;
    bool newLine = false; // the word ended with a line break

    bool operator==(const PopupHelpWord &) const = default;
};

// The markup of the popup help: four-character codes ("<FB>", "<cr>", "<b3>") in front of
// a word, in any case; anywhere else a code is text.
class PopupHelpMarkup
{
public:
    struct Error
    {
        QString code; // in capitals
        int line = 0;
    };
    struct Parsed
    {
        std::vector<PopupHelpWord> words;
        std::optional<Error> error; // a code that is not in the table: nothing to show
    };

    static Parsed parse(const QString &text);
    // "Não é possível reconhecer o código <XX>| na linha 3." (caption errorCaption()).
    static QString errorText(const Error &error);
    static QString errorCaption() { return QStringLiteral("Erro na Ajuda"); }
};

} // namespace shell
