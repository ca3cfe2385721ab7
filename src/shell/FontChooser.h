#pragma once

#include <QColor>
#include <QCoro/QCoroTask>
#include <QFont>
#include <functional>
#include <optional>

namespace shell {

// "Selecione uma Fonte": the font dialog, then the colour of the text. Empty when the
// font was not confirmed; a cancelled colour keeps the one given.
class FontChooser
{
public:
    struct Choice
    {
        QFont font;
        QColor colour;
    };
    using Hook = std::function<std::optional<Choice>(const Choice &initial)>;

    static QCoro::Task<std::optional<Choice>> choose(const Choice &initial);
    // Tests answer in place of the dialogs; nullptr restores them.
    static void setHook(Hook hook);
};

} // namespace shell
