#pragma once

#include "platform/report/Page.h"

#include <QString>
#include <QStringList>

namespace report {

// A recorded page laid out in characters: one column per twelfth of an inch, one
// line per printed row. Texts in top order form one row while each lies less than a
// third of a text height below the one before; each row gets a line of its own in
// page order, on the line its distance from the top gives (six lines per inch)
// unless the row above took it.
// Every text starts at its own column; a text that reaches the next text on its line
// is cut a blank short of it, and never moves it. A number (right-aligned) is never
// cut: it ends at its own column, or, where the text before it reaches its place,
// starts a blank after that text when the room up to the next text holds it; a text
// that the one before merely touches starts a blank later on the same terms.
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
