#pragma once

#include "platform/report/Page.h"

#include <QString>
#include <QStringList>

namespace report {

// A recorded page laid out in characters: one column per twelfth of an inch, one
// line per sixth of an inch. Lines are drawn with "|", "-", "/" and "\", filled
// boxes with shades (█ ▓ ▒ ░ by darkness; light fills stay blank), check boxes as "[X]"/"[_]",
// option buttons as "(*)"/"(_)". Texts are written over the drawing and never over
// each other: a text that would overwrite the one before it on its line moves right.
// A rule that falls on a line of words gets a line of its own above or below them.
class TextPage
{
public:
    static constexpr double columnWidthInches = 1.0 / 12;
    static constexpr double lineHeightInches = 1.0 / 6;

    // The page's lines, trailing blanks and trailing empty lines removed.
    static QStringList lines(const Page &page);

    // The shade character for a fill colour.
    static QChar shade(const QColor &fill);
};

} // namespace report
