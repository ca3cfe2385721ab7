#pragma once

#include <QString>
#include <optional>

namespace labels {

// The paper sizes a paper of the list brings, in inches; the user-defined paper
// also shows the size entries.
struct PaperPreset
{
    double width = 0;
    double height = 0;
    bool showSize = false;
};

// The paper number is the paper text's first three characters without trailing
// blanks; a number with no preset leaves everything as it was.
std::optional<PaperPreset> paperPreset(const QString &paperName);
// The paper number as text: the paper text's first three characters without trailing
// blanks ("256", "1").
QString paperNumberText(const QString &paperName);
bool isUserDefinedPaper(const QString &paperName);

} // namespace labels
