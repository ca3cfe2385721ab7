#include "platform/win/browse/ListColumns.h"

#include "platform/rt/Decimal.h"
#include "platform/rt/Picture.h"
#include "platform/win/DialogUnits.h"

#include <QAbstractItemModel>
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

} // namespace

QString longestShownText(const rt::Picture &picture)
{
    QString text;
    switch (picture.kind()) {
    case rt::Picture::Kind::Number:
        // The most nines that fit the picture.
        for (int digits = picture.width(); digits > 0 && text.isEmpty(); --digits) {
            const int whole = digits - picture.places();
            if (whole < 1)
                continue;
            QString nines(whole, u'9');
            if (picture.places() > 0)
                nines += u'.' + QString(picture.places(), u'9');
            if (const std::optional<rt::Decimal> value = rt::Decimal::parse(nines)) {
                const QString shown = picture.format(*value);
                if (!shown.contains(u'#'))
                    text = shown.trimmed();
            }
        }
        break;
    case rt::Picture::Kind::Date:
        text = picture.format(QStringLiteral("80000")).trimmed();
        break;
    case rt::Picture::Kind::Time:
        text = picture.format(QStringLiteral("8639999")).trimmed();
        break;
    case rt::Picture::Kind::Pattern:
        text = picture.format(QString(picture.width(), u'9')).trimmed();
        break;
    default:
        break;
    }
    return text.isEmpty() ? QString(picture.width(), u'9') : text;
}

namespace {

// The width a column needs to show whole the values its rows hold that must show whole:
// every value of a column sized for its whole field or without a picture, else those
// wider than the picture. A box beside a value counts with it.
int heldValuesWidth(const QTableView *list, const BrowseColumn &column, int index)
{
    const QAbstractItemModel *model = list->model();
    if (!model || index >= model->columnCount())
        return 0;
    const rt::Picture picture = rt::Picture::parse(column.picture);
    const bool every = column.picture.isEmpty() || !picture.isValid() || sizedForWholeField(column);
    int width = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex cell = model->index(row, index);
        const QString text = cell.data().toString();
        if (!every && text.size() <= picture.width())
            continue;
        const QFont font = cell.data(Qt::FontRole).value<QFont>().resolve(list->font());
        const int box = cell.data(Qt::DecorationRole).isNull() ? 0 : list->iconSize().width() + 4;
        width = std::max(width, QFontMetrics(font).horizontalAdvance(text) + cellMargins + box);
    }
    return width;
}

// A list's widths and row height are dialog units: whatever font the list comes to have
// (a chosen window font, or the frame's font it takes inside the frame, before or after
// the window's own), its columns and rows grow or shrink with the character cell. Its
// columns grow too as its rows come to hold values that show whole.
class ColumnFollower : public QObject
{
public:
    ColumnFollower(QTableView *list, const BrowseDeclaration &declaration)
        : QObject(list), m_list(list), m_columns(declaration.columns),
          m_grown(declaration.columns.size(), 0), m_cell(characterCell(list->font()))
    {
        setFollowsItsFont(list);
        list->setProperty(followerProperty, QVariant::fromValue<QObject *>(this));
        list->installEventFilter(this);
        if (QAbstractItemModel *model = list->model()) {
            connect(model, &QAbstractItemModel::modelReset, this, &ColumnFollower::holdValues);
            connect(model, &QAbstractItemModel::rowsInserted, this, &ColumnFollower::holdValues);
            connect(model, &QAbstractItemModel::dataChanged, this, &ColumnFollower::holdValues);
            connect(model, &QAbstractItemModel::layoutChanged, this, &ColumnFollower::holdValues);
        }
    }

    static ColumnFollower *of(QTableView *list)
    {
        return dynamic_cast<ColumnFollower *>(list->property(followerProperty).value<QObject *>());
    }

    // Sizes a column: its own width (the declared one at the list's scale, or the clerk's),
    // grown to what its heading and whole values need at the list's font.
    void size(int i, int own)
    {
        const int width = std::max(own, neededWidth(i));
        m_list->horizontalHeader()->resizeSection(i, width);
        m_grown[size_t(i)] = width > own ? width : 0;
    }

    void holdValues()
    {
        QHeaderView *header = m_list->horizontalHeader();
        const int stretched = stretchedColumn(header);
        for (int i = 0; i < int(m_columns.size()) && i < header->count(); ++i) {
            if (i == stretched || header->isSectionHidden(i))
                continue;
            if (heldValuesWidth(m_list, m_columns[size_t(i)], i) > header->sectionSize(i))
                size(i, header->sectionSize(i));
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_list && event->type() == QEvent::FontChange)
            follow();
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr const char *followerProperty = "columnFollower";

    int neededWidth(int i) const
    {
        const BrowseColumn &column = m_columns[size_t(i)];
        return std::max(
            {m_list->horizontalHeader()->sectionSizeHint(i),
             sizedForWholeField(column) ? wholeValueWidth(column, m_list->fontMetrics()) : 0,
             heldValuesWidth(m_list, column, i)});
    }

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
        const double scale = designedScale(header);
        const int stretched = stretchedColumn(header);
        for (int i = 0; i < int(m_columns.size()) && i < header->count(); ++i) {
            if (i == stretched || header->isSectionHidden(i))
                continue;
            // A column still at the width it was grown to scales from its own width: the
            // heading or values it grew for are measured again at the new font.
            const int at = header->sectionSize(i);
            const int own = at == m_grown[size_t(i)]
                                ? int(std::lround(m_columns[size_t(i)].width * scale))
                                : at;
            size(i, int(std::lround(own * fx)));
        }
        setDesignedScale(header, scale * fx);
    }

    QTableView *m_list;
    std::vector<BrowseColumn> m_columns;
    std::vector<int> m_grown; // the width each column was grown to, 0 when not grown
    QSizeF m_cell;            // the font's character cell the widths were last set at
};

} // namespace

bool sizedForWholeField(const BrowseColumn &column)
{
    const rt::Picture picture = rt::Picture::parse(column.picture);
    if (column.picture.isEmpty() || !picture.isValid() || picture.width() <= 0)
        return false;
    switch (picture.kind()) {
    case rt::Picture::Kind::String: {
        constexpr int pixelsPerCharacter = 8; // four dialog units of two pixels
        return column.width * 5 >= picture.width() * pixelsPerCharacter * 4;
    }
    case rt::Picture::Kind::Number:
        return false; // the Part's width; a value wider than the picture still shows whole
    default:
        return true; // every date, time or pattern is as long as its picture: a cut one misleads
    }
}

int stretchedColumn(const QHeaderView *header)
{
    if (!header || !header->stretchLastSection())
        return -1;
    for (int visual = header->count() - 1; visual >= 0; --visual)
        if (const int logical = header->logicalIndex(visual); !header->isSectionHidden(logical))
            return logical;
    return -1;
}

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
    return metrics.horizontalAdvance(longestShownText(picture)) + cellMargins;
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
    ColumnFollower *follower = ColumnFollower::of(list);
    if (!follower)
        follower = new ColumnFollower(list, declaration);
    int width = 0;
    for (size_t i = 0; i < declaration.columns.size(); ++i) {
        const BrowseColumn &column = declaration.columns[i];
        if (column.hidden || column.width == 0) {
            list->setColumnHidden(int(i), true);
            continue;
        }
        follower->size(int(i), column.width);
        width += list->columnWidth(int(i));
    }
    return width;
}

} // namespace win
