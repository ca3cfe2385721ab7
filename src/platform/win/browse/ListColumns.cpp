#include "platform/win/browse/ListColumns.h"

#include "platform/rt/Picture.h"
#include "platform/win/DialogUnits.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>
#include <cmath>

namespace win {

namespace {

// The cell's own margins either side of its text.
constexpr int cellMargins = 10;

int rowHeightAt(const QFontMetrics &metrics)
{
    return metrics.height() + 6;
}

// A list's widths and row height are dialog units: whatever font the list comes to have
// (a chosen window font, or the frame's font it takes inside the frame, before or after
// the window's own), its columns and rows grow or shrink with the character cell and stay
// as wide as their headings and their longest values at that font.
class FontFollower : public QObject
{
public:
    FontFollower(QTableView *list, const BrowseDeclaration &declaration)
        : QObject(list), m_list(list), m_columns(declaration.columns),
          m_cell(characterCell(list->font()))
    {
        setFollowsItsFont(list);
        list->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_list && event->type() == QEvent::FontChange)
            follow();
        return QObject::eventFilter(watched, event);
    }

private:
    void follow()
    {
        const QSizeF cell = characterCell(m_list->font());
        if (cell == m_cell || m_cell.isEmpty())
            return;
        const double fx = cell.width() / m_cell.width();
        const double fy = cell.height() / m_cell.height();
        m_cell = cell;
        const QFontMetrics metrics = m_list->fontMetrics();
        QHeaderView *rows = m_list->verticalHeader();
        rows->setDefaultSectionSize(
            std::max(int(std::lround(rows->defaultSectionSize() * fy)), rowHeightAt(metrics)));
        QHeaderView *header = m_list->horizontalHeader();
        const int last =
            header->stretchLastSection() ? header->logicalIndex(header->count() - 1) : -1;
        for (int i = 0; i < int(m_columns.size()) && i < header->count(); ++i) {
            if (i == last || header->isSectionHidden(i))
                continue;
            header->resizeSection(i, std::max({int(std::lround(header->sectionSize(i) * fx)),
                                               header->sectionSizeHint(i),
                                               wholeValueWidth(m_columns[size_t(i)], metrics)}));
        }
        setDesignedScale(header, designedScale(header) * fx);
    }

    QTableView *m_list;
    std::vector<BrowseColumn> m_columns;
    QSizeF m_cell; // the font's character cell the widths were last set at
};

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
    const QFontMetrics metrics = list->fontMetrics();
    rows->setDefaultSectionSize(rowHeightAt(metrics));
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
    if (!followsItsFont(list))
        new FontFollower(list, declaration);
    return width;
}

} // namespace win
