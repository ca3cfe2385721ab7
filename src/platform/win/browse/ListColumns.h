#pragma once

#include "platform/win/browse/BrowseDeclaration.h"

class QFontMetrics;
class QTableView;

namespace win {

// The rows and columns of a list of the framework at its font: each row as high as the
// font's line with a margin, each column as wide as declared and never narrower than its
// heading or than the longest value its picture shows (a cut code or name reads as
// another). Returns the shown columns' width.
int sizeListColumns(QTableView *list, const BrowseDeclaration &declaration);

// The rows a list draws whole at its row height (one at least): a page holds no row the
// clerk cannot see.
int shownRows(const QTableView *list);

// The pixels the longest value of a column's picture takes at this font; 0 for a
// column without a picture.
int wholeValueWidth(const BrowseColumn &column, const QFontMetrics &metrics);

} // namespace win
