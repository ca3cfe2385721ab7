#pragma once

#include "platform/report/Page.h"

#include <QString>
#include <QStringList>

namespace report {

// A recorded page laid out in characters: one column per sixteenth of an inch, one
// line per printed row. Texts in top order form one row while each lies less than a
// third of a text height below the one before; each row gets a line of its own in
// page order, on the line its distance from the top gives (six lines per inch)
// unless the row above took it.
// Every text stands at its own column, as on paper (a right-aligned text, a number,
// ends at its own column). A text that reaches the next text on its line is cut a
// blank short of it; a number is never cut (left without room it shows as '#'). A text
// that merely touches the next steps a column left where a blank is free; otherwise a
// number whose place the text before it reaches, or a text that the one before merely
// touches, starts a blank after that text where the room up to the next text holds it,
// but only when that text stays inside its own box: a text longer than its box (a long
// name) is cut instead, so the values after it stand in their columns whatever it
// holds. A text that the next leaves no room at all moves left into blank room.
// Lines are drawn with "|", "-", "/" and "\", filled boxes with shades (█ ▓ ▒ ░ by
// darkness; light fills stay blank), check boxes as "[X]"/"[_]", option buttons as
// "(*)"/"(_)". A rule that falls on a line of words gets a line of its own above or
// below them.
class TextPage
{
public:
    static constexpr double columnWidthInches = 1.0 / 16;
    static constexpr double lineHeightInches = 1.0 / 6;

    // The page's lines, trailing blanks and trailing empty lines removed.
    static QStringList lines(const Page &page);

    // The shade character for a fill colour.
    static QChar shade(const QColor &fill);
};

} // namespace report
