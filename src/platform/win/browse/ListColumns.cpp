#include "platform/win/browse/ListColumns.h"

#include "platform/rt/Picture.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

namespace win {

namespace {

// The cell's own margins either side of its text.
constexpr int cellMargins = 10;

} // namespace

int wholeValueWidth(const BrowseColumn &column, const QFontMetrics &metrics)
{
    if (column.picture.isEmpty())
        return 0;
    const rt::Picture picture = rt::Picture::parse(column.picture);
    if (!picture.isValid() || picture.width() <= 0)
        return 0;
    if (picture.kind() == rt::Picture::Kind::String) {
        // Text of mixed letters: the average of the alphabet's, as dialog layouts measure.
        static const QString alphabet =
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        return (metrics.horizontalAdvance(alphabet) * picture.width() + alphabet.size() - 1) /
                   alphabet.size() +
               cellMargins;
    }
    // Digits are the widest characters a number, date or time shows; one more for a
    // value wider than its picture, which shows whole.
    const int extra = picture.kind() == rt::Picture::Kind::Number ? 1 : 0;
    return metrics.horizontalAdvance(QString(picture.width() + extra, u'0')) + cellMargins;
}

int shownRows(const QTableView *list)
{
    // The part of the rows' area its window shows: a list taller than the space its
    // parents give it is cut at their edges.
    QRect shown = list->viewport()->rect();
    for (const QWidget *w = list->viewport(); w->parentWidget() && !w->isWindow();
         w = w->parentWidget()) {
        shown.translate(w->pos());
        shown &= w->parentWidget()->rect();
    }
    const int rowHeight = std::max(1, list->verticalHeader()->defaultSectionSize());
    return std::max(1, shown.height() / rowHeight);
}

int sizeListColumns(QTableView *list, const BrowseDeclaration &declaration)
{
    QHeaderView *rows = list->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(list->fontMetrics().height() + 6);
    const QFontMetrics metrics = list->fontMetrics();
    int width = 0;
    for (size_t i = 0; i < declaration.columns.size(); ++i) {
        const BrowseColumn &column = declaration.columns[i];
        if (column.hidden || column.width == 0) {
            list->setColumnHidden(int(i), true);
            continue;
        }
        const int shown = std::max({column.width, list->horizontalHeader()->sectionSizeHint(int(i)),
                                    wholeValueWidth(column, metrics)});
        list->setColumnWidth(int(i), shown);
        width += shown;
    }
    return width;
}

} // namespace win
