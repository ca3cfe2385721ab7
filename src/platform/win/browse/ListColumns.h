#pragma once

#include "platform/win/browse/BrowseDeclaration.h"

class QFontMetrics;
namespace rt {
class Picture;
}
class QHeaderView;
class QTableView;

namespace win {

// The rows and columns of a list of the framework at its font: each row as high as the
// font's line with a margin, each column at its declared width and never narrower than
// its heading. A column declared wide enough for its whole field (see `sizedForWholeField`)
// holds the longest value of its picture; any column grows to show whole a value of its
// rows wider than its picture (a cut certificate or code reads as another), as the rows
// come. From then on they grow or shrink with the list's font. Returns the shown columns'
// width.
int sizeListColumns(QTableView *list, const BrowseDeclaration &declaration);

// The rows a list draws whole at its row height (one at least): a page holds no row the
// clerk cannot see.
int shownRows(const QTableView *list);

// The pixels the longest value of a column's picture takes at this font; 0 for a
// column without a picture.
int wholeValueWidth(const BrowseColumn &column, const QFontMetrics &metrics);

// The longest text a picture of numbers, dates, times or patterns shows (the most nines
// that fit, a date, 23:59:59), its separators as they come.
QString longestShownText(const rt::Picture &picture);

// True when the column shows its whole field: a text column whose declared width holds
// four fifths of its picture's characters or more, at four dialog units (two pixels
// each) a character (a narrower one was given part of a long value on purpose); a date,
// time or pattern column always. A number column keeps its declared width.
bool sizedForWholeField(const BrowseColumn &column);

// The column that stretches over the rest of the list (the last one shown, when the
// header stretches its last section), -1 when none: its width is the list's, not its own.
int stretchedColumn(const QHeaderView *header);

} // namespace win
