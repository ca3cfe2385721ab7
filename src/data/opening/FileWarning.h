#pragma once

#include "data/opening/FileWarningError.h"

#include "platform/win/Message.h"

#include <QString>
#include <optional>

namespace data {

// One of the 38 numbered warnings, composed for its two texts and the error it
// reports: what the box shows, its buttons and default (answer codes), and whether
// the program ends after it.
struct FileWarning
{
    enum class Ending
    {
        Never,
        Always,
        UnlessYes, // the question whose No (or no answer) ends the program
    };

    int number = 0;
    QString caption;
    QString text;
    win::Icon icon = win::Icon::Warning;
    int buttons = win::Button::Ok;
    int defaultButton = win::Button::Ok; // 0: none
    Ending ending = Ending::Never;
    QString haltText; // shown by the halt when the program ends

    static constexpr int count = 38;

    // Warning `number` with text1 and text2 (trailing blanks ignored); nothing for a
    // number outside 1 to 38.
    static std::optional<FileWarning> compose(int number, const FileWarningError &error,
                                              const QString &text1, const QString &text2 = {});

    bool endsProgram(int answer) const;
    win::Message message() const;
};

} // namespace data
