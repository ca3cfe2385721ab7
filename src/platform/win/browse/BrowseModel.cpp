/*
 * Shows a data file as a table that holds just one page of records and moves over the file through
 * a view. prepareTab sets up a tab's order, filter and locator field; then top, bottom,
 * locateStart or rebuild empties the page and lets fill read records into it. The file's record
 * buffer is shared state: reading a page overwrites it, so the moves end in setHighlighted, which
 * puts the highlighted row's values back. m_viewAt remembers which record the view delivered last,
 * and updateThumb follows each move with the scroll position.
 */
#include "platform/win/browse/BrowseModel.h"

#include "platform/files/DataFile.h"
#include "platform/files/expr/BoundNames.h"
#include "platform/files/view/ViewOrder.h"
#include "platform/win/browse/FieldAccess.h"

#include <QBrush>
#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <algorithm>

namespace win {

using files::expr::Value;

namespace {

// Cuts trailing spaces only, so leading ones stay: "  AB  " gives "  AB".
QString plainText(const Value &value)
{
    QString text = value.toText();
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    return text.left(end);
}

// Counts over all models, since the names are bound in one common set: a tab without a range name
// gets a new one at each configure, so no two of them replace each other's binding.
int rangeCounter = 0;

// The box of a ticked column: empty, or with its tick.
QIcon boxIcon(bool ticked)
{
    // Drawn at the first call and then reused; a QPixmap needs the running GUI application, so
    // this can't be a namespace-level constant.
    static const QIcon icons[2] = {[] {
                                       QPixmap box(14, 14);
                                       box.fill(Qt::white);
                                       QPainter p(&box);
                                       p.setPen(QPen(Qt::black, 1));
                                       p.drawRect(0, 0, 13, 13);
                                       return QIcon(box);
                                   }(),
                                   [] {
                                       QPixmap box(14, 14);
                                       box.fill(Qt::white);
                                       QPainter p(&box);
                                       p.setRenderHint(QPainter::Antialiasing);
                                       p.setPen(QPen(Qt::black, 1));
                                       p.drawRect(QRectF(0.5, 0.5, 13, 13));
                                       p.setPen(QPen(Qt::black, 2));
                                       p.drawPolyline(QPolygonF({{3, 7}, {6, 10}, {11, 3}}));
                                       return QIcon(box);
                                   }()};
    return icons[ticked ? 1 : 0];
}

} // namespace

BrowseModel::BrowseModel(const BrowseDeclaration &declaration, QObject *parent)
    : QAbstractTableModel(parent), m_declaration(declaration), m_pageRows(declaration.rows)
{
    // One picture per column, also where none is declared, so that m_pictures and the columns
    // share their index; currentRow tells the empty ones by isValid.
    for (const BrowseColumn &column : declaration.columns)
        m_pictures.push_back(column.picture.isEmpty() ? rt::Picture()
                                                      : rt::Picture::parse(column.picture));
}

BrowseModel::~BrowseModel() = default;

int BrowseModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int BrowseModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_declaration.columns.size());
}

QVariant BrowseModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const Row &row = m_rows[size_t(index.row())];
    const auto column = size_t(index.column());
    // The highlight is the model's own, not the selection of a Qt view, so a change of
    // m_highlighted must be announced with dataChanged or a reset for the colours to follow.
    const bool selected = index.row() == m_highlighted;
    switch (role) {
    case Qt::DisplayRole:
        return row.texts.value(index.column());
    case Qt::DecorationRole:
        if (!m_declaration.columns[column].ticked)
            return {};
        return boxIcon(column < row.ticks.size() && row.ticks[column]);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_declaration.columns[column].alignment | Qt::AlignVCenter);
    case Qt::ForegroundRole: {
        const QColor c =
            selected ? row.colours[column].selectedForeground : row.colours[column].foreground;
        return c.isValid() ? QVariant(QBrush(c)) : QVariant();
    }
    case Qt::BackgroundRole: {
        const QColor c =
            selected ? row.colours[column].selectedBackground : row.colours[column].background;
        // The stripe gives way to a cell's own background and to the highlighted row.
        if (!c.isValid() && !selected && m_declaration.stripes && index.row() % 2 == 0)
            return QBrush(m_declaration.stripeColour); // odd rows, counted from 1
        return c.isValid() ? QVariant(QBrush(c)) : QVariant();
    }
    case Qt::FontRole: {
        if (!m_declaration.columns[column].bold)
            return {};
        QFont font;
        font.setBold(true);
        return font;
    }
    default:
        return {};
    }
}

QVariant BrowseModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < int(m_declaration.columns.size()))
        return m_declaration.columns[size_t(section)].header;
    return QAbstractTableModel::headerData(section, orientation, role);
}

void BrowseModel::setPageRows(int rows)
{
    // At least one row. This sets the limit only: the rows already in the page are neither cut nor
    // added to here.
    m_pageRows = std::max(1, rows);
}

// Gives a view the current tab's order, filter and tests, before it is opened. The page's view and
// the one that looks for the order's ends both pass through here, so they see the same records.
// m_rangeField must be known by now, as it decides whether the range value is bound as text or as
// a number.
void BrowseModel::configure(files::View &view) const
{
    const BrowseTab &tab = m_declaration.tabs[size_t(m_tab)];
    if (tab.key >= 0)
        view.setOrder(tab.key);
    else
        view.setOrder(tab.order);
    QStringList terms;
    if (!tab.rangeField.isEmpty() && tab.rangeValue) {
        const QString name = tab.rangeName.isEmpty()
                                 ? QStringLiteral("BrowseRange%1").arg(++rangeCounter)
                                 : tab.rangeName;
        // The binding holds the function, not its result, so the range value is worked out when
        // the filter reads the name.
        auto read = tab.rangeValue;
        const bool text = m_rangeField >= 0 &&
                          m_table->fields()[size_t(m_rangeField)].kind == Value::Kind::String;
        files::expr::BoundNames::current().bind(
            name, text ? files::expr::Binding::string([read] { return read().toText(); })
                       : files::expr::Binding::number([read] { return read().toNumber(); }));
        terms << tab.rangeField + QStringLiteral(" = ") + name;
    }
    // The parentheses keep an OR in the tab's filter from getting round the range limit: range
    // field F and filter "A = 1 OR B = 2" give "F = BrowseRange1 AND (A = 1 OR B = 2)".
    if (!tab.filter.trimmed().isEmpty())
        terms << u'(' + tab.filter + u')';
    view.setFilter(terms.join(QStringLiteral(" AND ")));
    // The tag test counts only while the switch is on and a test is declared. The row filter holds
    // in both cases, so with both present a record must pass the two.
    const bool tagged = m_filtered && m_declaration.tagFilter;
    if (m_declaration.rowFilter && tagged) {
        const auto &d = m_declaration;
        view.setPredicate([&d] { return d.rowFilter() && d.tagFilter(); });
    } else if (tagged) {
        view.setPredicate(m_declaration.tagFilter);
    } else {
        view.setPredicate(m_declaration.rowFilter);
    }
    // Without the switch the positions are taken away again, or the view would stay limited to the
    // tagged records.
    view.setPositions(tagged ? m_declaration.tagPositions : nullptr);
}

// A position of 0 means no record to return to, and the page starts at the top; another one is
// looked up by rebuild and highlighted.
bool BrowseModel::setTab(int tab, qint64 at)
{
    if (!prepareTab(tab))
        return false;
    if (at)
        rebuild(at);
    else
        top();
    return true;
}

void BrowseModel::setFiltered(bool on, const std::optional<Value> &key)
{
    // Kept even when no tab is set yet; the next prepareTab then configures its view with it.
    m_filtered = on;
    if (m_tab < 0 || !prepareTab(m_tab))
        return;
    if (!key || m_locatorField < 0)
        top();
    else
        locate(*key);
}

// Makes the tab current with a new table and view, but leaves the page empty: the caller has to
// fill it. The steps build on each other: the range and locator fields come first, then configure,
// then the opening, and last the thumb table, which reads through the same table.
bool BrowseModel::prepareTab(int tab)
{
    if (tab < 0 || tab >= int(m_declaration.tabs.size()))
        return false;
    m_tab = tab;
    const BrowseTab &t = m_declaration.tabs[size_t(tab)];
    m_table = std::make_unique<files::DataFileViewTable>(*m_declaration.file);
    m_view = std::make_unique<files::View>(*m_table);

    std::optional<files::ViewOrder> order;
    if (t.key >= 0 && t.key < int(m_table->keys().size()))
        order = files::ViewOrder::ofKey(m_table->keys()[size_t(t.key)]);
    else if (t.key < 0)
        order = files::ViewOrder::parse(t.order, *m_table);
    // The prefix before the colon is dropped: "FAB:CODIGOREPRESENTANTE" is looked up as
    // "CODIGOREPRESENTANTE".
    m_rangeField =
        t.rangeField.isEmpty() ? -1 : m_table->fieldIndex(t.rangeField.section(u':', -1).trimmed());
    m_locatorField = -1;
    if (order) {
        // The order's leading fields that are held to one value can't be searched, so the locator
        // is the first one after them. With a range field and one held value lead is 2, and the
        // third component is the locator; an order of two components leaves -1, and locate does
        // nothing.
        const size_t lead =
            (t.rangeField.isEmpty() ? 0 : 1) + (t.heldValues ? t.heldValues().size() : 0);
        if (order->components.size() > lead)
            m_locatorField = order->components[lead].field;
    }
    configure(*m_view);
    m_thumbTable.setKind(t.thumb);
    clearPage();
    if (!openView())
        return false;
    buildThumbTable();
    return true;
}

bool BrowseModel::openView()
{
    if (!m_view)
        return false;
    // An opening from here begins at an end of the order, not at a located value. m_viewAt 0 says
    // that the view has delivered no record yet.
    m_view->setStart({});
    m_viewAt = 0;
    if (m_view->open())
        return true;
    if (onViewError)
        onViewError(m_view->errorCode(), m_view->errorText());
    return false;
}

void BrowseModel::closeView()
{
    // The rows stay in the page and can still be highlighted, but fill adds nothing until the view
    // is open again, which rebuild sees to.
    if (m_view)
        m_view->close();
}

bool BrowseModel::locatorIsText() const
{
    return m_locatorField >= 0 && m_table &&
           m_table->fields()[size_t(m_locatorField)].kind == Value::Kind::String;
}

bool BrowseModel::locatorNoCase() const
{
    if (m_tab < 0 || !m_table)
        return false;
    const BrowseTab &tab = m_declaration.tabs[size_t(m_tab)];
    // A declared key says itself whether case counts; an order text ignores case as soon as it has
    // UPPER( anywhere, whichever field that stands on.
    if (tab.key >= 0 && tab.key < int(m_table->keys().size()))
        return m_table->keys()[size_t(tab.key)].noCase;
    return tab.order.contains(QStringLiteral("UPPER("), Qt::CaseInsensitive);
}

// Works out the thumb's steps from the first and last locator values of the order. The reads go
// through the file's record buffer and leave another record there, so the highlighted row has to
// be copied back afterwards. If the order has no records the steps stay empty, and the thumb knows
// only 0, 50 and 100.
void BrowseModel::buildThumbTable()
{
    m_thumbTable.clear();
    if (m_thumbTable.kind() == ThumbKind::Keyless || m_locatorField < 0)
        return;
    // The first and last record of the order, through a view of their own so that
    // the page's view keeps its place.
    files::View edges(*m_table);
    configure(edges);
    if (!edges.open())
        return;
    Value first, last;
    bool found = false;
    m_recordsRead += edges.readPage(1, true, [&](qint64) {
        first = m_table->bufferValue(m_locatorField);
        found = true;
    });
    if (!found)
        return;
    // Opened anew so that the backward read starts from the end of the order instead of from the
    // first record just read.
    edges.close();
    edges.open();
    m_recordsRead +=
        edges.readPage(1, false, [&](qint64) { last = m_table->bufferValue(m_locatorField); });
    const files::ViewField &field = m_table->fields()[size_t(m_locatorField)];
    const BrowseTab &tab = m_declaration.tabs[size_t(m_tab)];
    m_thumbTable.build(first, last, field.places == 0, field.width, tab.textStepFlags,
                       locatorNoCase());
}

// Takes the row from the record buffer, so it must run while the view's record is still there, as
// in fill's callback. The values are kept beside the texts because copyToBuffer later writes them
// back without reading the file; a computed column has no field and keeps an empty value.
BrowseModel::Row BrowseModel::currentRow() const
{
    Row row;
    row.position = m_view->position();
    files::RecordBase &record = m_declaration.file->record();
    for (size_t i = 0; i < m_declaration.columns.size(); ++i) {
        const BrowseColumn &column = m_declaration.columns[i];
        Value value;
        QString text;
        if (column.field >= 0) {
            value = FieldAccess::read(record, column.field);
            if (m_pictures[i].isValid())
                // A number wider than its picture shows whole, never as "#": a cut
                // certificate or code names another.
                text = value.isNumber() ? m_pictures[i].formatWhole(value.toNumber())
                                        : m_pictures[i].format(value.toText());
            else
                text = plainText(value);
        } else if (column.computed) {
            text = column.computed();
        }
        row.texts << text;
        row.values.push_back(value);
        row.colours.push_back(column.colours ? column.colours() : CellColours{});
        row.ticks.push_back(column.ticked && column.ticked());
    }
    // Kept apart from the columns, since the locator field need not be one of them; updateThumb
    // places the thumb by it.
    if (m_locatorField >= 0)
        row.key = m_table->bufferValue(m_locatorField);
    return row;
}

// Reaching the end of the file is the normal end of a read and counts as no failure; any other
// code but 0 goes to onReadError.
bool BrowseModel::readFailed()
{
    const int code = m_view->errorCode();
    if (code == 0 || code == files::View::endOfFile)
        return false;
    if (onReadError)
        onReadError(code, m_view->errorText());
    return true;
}

// Adds up to `rows` records at the bottom (forward) or top of the page and returns how many came.
// A full page loses a row at its other end for each new one. With three rows 10, 20, 30 and the
// view at 30, one forward gives 20, 30, 40. One backward then finds the view at 40 and not at the
// edge 20, so it resets to 20, reads two records, skips 20 and ends with 10, 20, 30.
int BrowseModel::fill(int rows, bool forward)
{
    if (!m_view || !m_view->isOpen() || rows <= 0)
        return 0;
    // The view goes on from the record it delivered last; when that is not the
    // page's edge in this direction, it starts again at the edge row, which it
    // delivers once more and the page skips.
    qint64 skip = 0;
    if (!m_rows.empty()) {
        const qint64 edge = forward ? m_rows.back().position : m_rows.front().position;
        if (m_viewAt != edge) {
            skip = edge;
            m_viewAt = 0;
            if (!m_view->reset(edge)) {
                readFailed();
                return 0;
            }
        }
    }
    // Built in a copy, so that the attached Qt views see the old page until resetPage swaps the
    // rows inside a model reset.
    std::vector<Row> rowsNow = m_rows;
    int added = 0;
    // One more than asked after a reset, to make up for the edge row that is read again.
    const int wanted = rows + (skip ? 1 : 0);
    const int read = m_view->readPage(wanted, forward, [&](qint64 position) {
        if (skip && position == skip) {
            skip = 0;
            return;
        }
        // Only the first record can be the edge row. If it is another one, it counts as new, and
        // the extra record asked for is dropped by the next test.
        skip = 0;
        if (added >= rows)
            return;
        Row row = currentRow();
        if (int(rowsNow.size()) >= m_pageRows) {
            if (forward)
                rowsNow.erase(rowsNow.begin());
            else
                rowsNow.pop_back();
        }
        if (forward)
            rowsNow.push_back(std::move(row));
        else
            rowsNow.insert(rowsNow.begin(), std::move(row));
        ++added;
    });
    m_recordsRead += read;
    if (read > 0)
        m_viewAt = m_view->position();
    // A short read means either the end of the order or an error; readFailed reports only the
    // latter.
    if (read < wanted)
        readFailed();
    if (added > 0) {
        // The highlight keeps its place on the screen; the caller moves it.
        const int kept = std::clamp(m_highlighted, 0, int(rowsNow.size()) - 1);
        resetPage(std::move(rowsNow), kept);
    }
    return added;
}

void BrowseModel::resetPage(std::vector<Row> rows, int highlighted)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_highlighted = m_rows.empty() ? -1 : std::clamp(highlighted, 0, int(m_rows.size()) - 1);
    endResetModel();
}

void BrowseModel::updateThumb(bool reachedStart, bool reachedEnd)
{
    // Without steps the order of the tests matters: a page that isn't full gives 0 even when the
    // end was reached.
    if (m_thumbTable.kind() == ThumbKind::Keyless || m_thumbTable.steps().empty()) {
        if (reachedStart || int(m_rows.size()) < m_pageRows)
            m_thumb = 0; // a short list is all there is
        else if (reachedEnd)
            m_thumb = 100;
        else
            m_thumb = 50;
        return;
    }
    if (m_highlighted < 0) {
        m_thumb = 0;
        return;
    }
    // With steps, the highlighted row's key decides, except that a move that ran into the end
    // shows 100.
    m_thumb = reachedEnd ? 100 : m_thumbTable.positionOf(m_rows[size_t(m_highlighted)].key);
}

void BrowseModel::clearPage()
{
    beginResetModel();
    m_rows.clear();
    m_highlighted = -1;
    endResetModel();
}

// Reads a whole page from one end of the order. Backward, fill puts each record before the last
// one, so the rows still stand in the order's sequence and the highlight goes to the bottom row.
void BrowseModel::fromEnd(bool start)
{
    clearPage();
    if (!openView())
        return;
    fill(m_pageRows, start);
    setHighlighted(start ? (m_rows.empty() ? -1 : 0) : int(m_rows.size()) - 1);
    updateThumb(start, !start);
}

void BrowseModel::empty()
{
    clearPage();
    m_thumb = 0;
    // With no row to copy from, the buffer would otherwise keep the record read last.
    m_declaration.file->record().clear();
}

void BrowseModel::top()
{
    fromEnd(true);
}

void BrowseModel::bottom()
{
    fromEnd(false);
}

void BrowseModel::rowDown()
{
    if (m_highlighted >= 0 && m_highlighted < int(m_rows.size()) - 1) {
        setHighlighted(m_highlighted + 1);
        updateThumb(false, false);
        return;
    }
    // On the last row the page moves on by one record. If none comes, the highlight stays where it
    // is and the thumb goes to the end.
    const bool more = fill(1, true) > 0;
    setHighlighted(int(m_rows.size()) - 1);
    updateThumb(false, !more);
}

void BrowseModel::rowUp()
{
    if (m_highlighted > 0) {
        setHighlighted(m_highlighted - 1);
        updateThumb(false, false);
        return;
    }
    const bool more = fill(1, false) > 0;
    setHighlighted(m_rows.empty() ? -1 : 0);
    updateThumb(!more, false);
}

void BrowseModel::pageDown()
{
    // A full page of new rows leaves the highlight at its place on the screen, but setHighlighted
    // is still needed, as a different record now stands there. When fewer come, the highlight goes
    // down by the rest: with 10 rows, row 3 highlighted and 4 added, it moves 6 down to row 9, the
    // last.
    const int added = fill(m_pageRows, true);
    if (added < m_pageRows)
        setHighlighted(std::min(m_highlighted + (m_pageRows - added), int(m_rows.size()) - 1));
    else
        setHighlighted(m_highlighted);
    updateThumb(false, added < m_pageRows);
}

void BrowseModel::pageUp()
{
    // The mirror of pageDown: with 10 rows, row 5 highlighted and 4 added, the highlight would go
    // up by 6 and stops at row 0.
    const int added = fill(m_pageRows, false);
    if (added < m_pageRows)
        setHighlighted(std::max(m_highlighted - (m_pageRows - added), m_rows.empty() ? -1 : 0));
    else
        setHighlighted(m_highlighted);
    updateThumb(added < m_pageRows, false);
}

bool BrowseModel::move(int key)
{
    switch (key) {
    case Qt::Key_Down:
        rowDown();
        return true;
    case Qt::Key_Up:
        rowUp();
        return true;
    case Qt::Key_PageDown:
        pageDown();
        return true;
    case Qt::Key_PageUp:
        pageUp();
        return true;
    case Qt::Key_Home:
        top();
        return true;
    case Qt::Key_End:
        bottom();
        return true;
    default:
        return false;
    }
}

// Reads the page again after the file has changed. With a written record the page starts there and
// highlights it; with 0 it starts at the present first row and keeps the highlighted record.
void BrowseModel::rebuild(qint64 written)
{
    qint64 keep = written;
    qint64 resetTo = written;
    if (!written && m_highlighted >= 0) {
        // Both positions must be taken before clearPage, which empties the rows and the highlight.
        keep = m_rows[size_t(m_highlighted)].position;
        resetTo = m_rows.front().position;
    }
    clearPage();
    if (!m_view || (!m_view->isOpen() && !openView()))
        return;
    buildThumbTable(); // records written meanwhile move the order's ends
    // A record gone meanwhile (deleted here or by another station): from the start.
    m_viewAt = 0;
    if (resetTo && !m_view->reset(resetTo) && !openView())
        return;
    fill(m_pageRows, true);
    // Near the end of the order the page is filled up from before: with 15 rows and 2 records left
    // from the written one on, 13 earlier ones come in front, and it is found again at row 13.
    if (int(m_rows.size()) < m_pageRows)
        fill(m_pageRows - int(m_rows.size()), false);
    // Stands if the kept record isn't in the new page: then the last row is highlighted, or the
    // first when there was none to keep.
    int highlight = m_rows.empty() ? -1 : (keep ? int(m_rows.size()) - 1 : 0);
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (keep && m_rows[i].position == keep)
            highlight = int(i);
    if (m_rows.empty())
        m_declaration.file->record().clear();
    // The first or last key may have changed meanwhile: the steps follow them.
    buildThumbTable();
    // Has to follow buildThumbTable, whose reads may leave the order's last record in the buffer.
    setHighlighted(highlight);
    updateThumb(false, false);
}

// The values stand in the sequence of the order's fields: the range value, the held ones, then the
// one searched. Range 7, held 2 and a typed M give 7, 2, M.
std::vector<Value> BrowseModel::startValues(const Value &value) const
{
    std::vector<Value> values;
    const BrowseTab &tab = m_declaration.tabs[size_t(m_tab)];
    if (!tab.rangeField.isEmpty() && tab.rangeValue)
        values.push_back(tab.rangeValue());
    if (tab.heldValues)
        for (Value &held : tab.heldValues())
            values.push_back(std::move(held));
    values.push_back(value);
    return values;
}

void BrowseModel::locate(const Value &value)
{
    if (!m_view || m_locatorField < 0)
        return;
    locateStart(startValues(value));
}

void BrowseModel::locateStart(const std::vector<Value> &values)
{
    if (!m_view)
        return;
    clearPage();
    m_view->setStart(values);
    m_viewAt = 0;
    const bool opened = m_view->open();
    // The start counts for this opening only, and is cleared before the result is looked at, so a
    // failed opening leaves none behind.
    m_view->setStart({});
    if (!opened) {
        if (onViewError)
            onViewError(m_view->errorCode(), m_view->errorText());
        return;
    }
    // With 15 rows and 4 records from the value on, 4 come forward and 11 are put before them, so
    // the located record is row 11. With none from the value on, the page holds the 15 before it
    // and row 14 is highlighted.
    const int forward = fill(m_pageRows, true);
    const int backward =
        int(m_rows.size()) < m_pageRows ? fill(m_pageRows - int(m_rows.size()), false) : 0;
    // The located record is the first one read forward; past the end, the last row.
    setHighlighted(forward > 0 ? backward : int(m_rows.size()) - 1);
    updateThumb(false, forward == 0);
}

// Takes the row out of the page only: the file and the record buffer aren't touched and no record
// is read to replace it. The highlight passes to the row that followed, or to the new last one.
void BrowseModel::removeHighlighted()
{
    if (m_highlighted < 0)
        return;
    beginResetModel();
    m_rows.erase(m_rows.begin() + m_highlighted);
    m_highlighted = m_rows.empty() ? -1 : std::min(m_highlighted, int(m_rows.size()) - 1);
    endResetModel();
}

int BrowseModel::insertBlankRow(int row)
{
    row = std::clamp(row, 0, int(m_rows.size()));
    Row blank;
    // An entry for each column, because data and copyToBuffer index these lists by column without
    // a check.
    for (size_t i = 0; i < m_declaration.columns.size(); ++i) {
        blank.texts << QString();
        blank.values.emplace_back();
        blank.colours.emplace_back();
        blank.ticks.push_back(false);
    }
    beginInsertRows({}, row, row);
    m_rows.insert(m_rows.begin() + row, std::move(blank));
    endInsertRows();
    const int old = m_highlighted;
    // Set directly, because setHighlighted would write the blank values into the buffer.
    m_highlighted = row; // the buffer keeps the record being inserted
    if (old >= 0)
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, columnCount() - 1));
    return row;
}

// A row outside the page becomes the last row, or -1 on an empty page. The buffer is written even
// when the row number stays the same, which the page moves rely on.
void BrowseModel::setHighlighted(int row)
{
    if (row < -1 || row >= int(m_rows.size()))
        row = m_rows.empty() ? -1 : int(m_rows.size()) - 1;
    const int old = m_highlighted;
    m_highlighted = row;
    if (row >= 0)
        copyToBuffer(row);
    if (old != row && !m_rows.empty()) {
        // Repaints everything between the old and new rows. The lower bound is held at 0 since
        // either may be -1: from -1 to 3, rows 0 to 3 are announced.
        const int lo = std::max(0, std::min(old, row)), hi = std::max(old, row);
        emit dataChanged(index(lo, 0), index(std::max(lo, hi), columnCount() - 1));
    }
}

qint64 BrowseModel::positionAt(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)].position : 0;
}

QString BrowseModel::textAt(int row, int column) const
{
    return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)].texts.value(column)
                                                : QString();
}

Value BrowseModel::keyAt(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)].key : Value();
}

// Writes only the fields that are columns, hidden ones included; the others keep what the buffer
// held. For the whole record, regetHighlighted reads it from the file again.
void BrowseModel::copyToBuffer(int row)
{
    if (row < 0 || row >= int(m_rows.size()))
        return;
    files::RecordBase &record = m_declaration.file->record();
    const Row &r = m_rows[size_t(row)];
    for (size_t i = 0; i < m_declaration.columns.size(); ++i)
        if (m_declaration.columns[i].field >= 0)
            FieldAccess::write(record, m_declaration.columns[i].field, r.values[i]);
}

bool BrowseModel::regetHighlighted()
{
    if (m_highlighted < 0 || !m_view)
        return false;
    return m_view->reget(m_rows[size_t(m_highlighted)].position, true);
}

void BrowseModel::dragThumb(int position)
{
    // Without steps only the two ends can be reached by dragging; a position from 2 to 99 leaves
    // the page as it is.
    if (m_thumbTable.kind() == ThumbKind::Keyless || m_thumbTable.steps().empty()) {
        if (position <= 1)
            top();
        else if (position >= 100)
            bottom();
        return;
    }
    // Positions count the steps from 1: 1 and below is the first page.
    if (position <= 1) {
        top();
        return;
    }
    if (position >= 100) {
        bottom();
        return;
    }
    // Position 1 stands for the first step, so position 2 takes the element with index 1.
    locate(m_thumbTable.steps()[size_t(position - 1)]);
    // Set after locate, which has placed the thumb by the key of the record found; this keeps it
    // where it was dropped.
    m_thumb = position;
}

} // namespace win
