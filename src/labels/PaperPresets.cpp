/*
 * Turns the text of a paper entry into its number and the sizes that go with it.
 */
#include "labels/PaperPresets.h"

namespace labels {

// Cutting at three characters and then dropping blanks turns "5   8.5x14" into "5" and "256
// Definido" into "256"; an empty text stays empty and has no preset.
QString paperNumberText(const QString &paperName)
{
    QString number = paperName.left(3);
    while (number.endsWith(u' '))
        number.chop(1);
    return number;
}

std::optional<PaperPreset> paperPreset(const QString &paperName)
{
    const QString number = paperNumberText(paperName);
    if (number == u"1")
        return PaperPreset{8.5, 11, false};
    if (number == u"5")
        return PaperPreset{8.5, 14, false};
    if (number == u"9")
        return PaperPreset{8.5, 12, false};
    if (number == u"256")
        return PaperPreset{8.5, 11, true};
    return std::nullopt;
}

bool isUserDefinedPaper(const QString &paperName)
{
    return paperNumberText(paperName) == u"256";
}

} // namespace labels
