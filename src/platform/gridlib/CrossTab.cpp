/*
 * Accumulates values into the rows, columns and cells of a cross table and puts them into printing
 * order. The entries live in vectors, and hash indexes map their keys to positions, so loadCell
 * finds or appends an entry without searching. sort() reorders the vectors and rebuilds the
 * indexes, while scanCells() recomputes the totals from the cells through those same indexes.
 * Changing a title from outside, or a second value while it is part of the row key, leaves the
 * indexes stale until sort() runs.
 */
#include "platform/gridlib/CrossTab.h"

#include <QCollator>
#include <algorithm>

namespace gridlib {

// The mode and the fault hook outlive the reset. Both are taken out first because assigning a
// fresh CrossTab overwrites every member.
void CrossTab::clear()
{
    const bool secondValueRows = m_secondValueRows;
    QueueFault fault = std::move(m_fault);
    *this = CrossTab();
    m_secondValueRows = secondValueRows;
    m_fault = std::move(fault);
}

// The control character keeps the text and the number apart within the key. Without second-value
// rows the key is the bare text, which the two-argument cell() relies on to find anything.
QString CrossTab::rowKey(const QString &row, const rt::Decimal &second) const
{
    return m_secondValueRows ? row + QChar(u'\x1f') + second.toString(4) : row;
}

void CrossTab::loadCell(const rt::Decimal &value, const rt::Decimal &second, const QString &row,
                        const QString &column)
{
    const QString rk = rowKey(row, second);
    auto r = m_rowIndex.find(rk);
    if (r == m_rowIndex.end()) {
        // The size before the push is the new entry's position. Positions are indexed rather than
        // pointers, as a vector may move its elements when it grows.
        r = m_rowIndex.insert(rk, m_rows.size());
        m_rows.push_back({row});
    }
    auto c = m_columnIndex.find(column);
    if (c == m_columnIndex.end()) {
        c = m_columnIndex.insert(column, m_columns.size());
        m_columns.push_back({column});
    }
    const QPair<QString, QString> key(rk, column);
    auto cl = m_cellIndex.find(key);
    if (cl == m_cellIndex.end()) {
        cl = m_cellIndex.insert(key, m_cells.size());
        m_cells.push_back({row, column});
    }
    CrossTabRow &rowEntry = m_rows[*r];
    CrossTabColumn &columnEntry = m_columns[*c];
    CrossTabCell &cellEntry = m_cells[*cl];
    rowEntry.total1 = rowEntry.total1 + value;
    ++rowEntry.count;
    columnEntry.total1 = columnEntry.total1 + value;
    columnEntry.total2 = columnEntry.total2 + second;
    ++columnEntry.count;
    cellEntry.total1 = cellEntry.total1 + value;
    ++cellEntry.count;
    m_anySecondValue = m_anySecondValue || !second.isZero();
    if (m_secondValueRows) {
        // The second value is part of the key here, so it is assigned and not summed: two loads
        // with 5 must leave 5, since 10 would make rowKey() name another row.
        rowEntry.total2 = cellEntry.total2 = second; // the row's key
    } else {
        rowEntry.total2 = rowEntry.total2 + second;
        cellEntry.total2 = cellEntry.total2 + second;
    }
    m_grandTotal = m_grandTotal + value;
    ++m_grandCount;
}

// Expects the indexes to match the vectors: value() gives 0 for an unknown key, which would credit
// the first row or column. With second-value rows a row's total2 survives the reset, being part of
// its key.
void CrossTab::scanCells()
{
    for (CrossTabRow &row : m_rows) {
        row.total1 = rt::Decimal(), row.count = 0;
        if (!m_secondValueRows)
            row.total2 = rt::Decimal();
    }
    for (CrossTabColumn &column : m_columns)
        column.total1 = column.total2 = rt::Decimal(), column.count = 0;
    m_grandTotal = rt::Decimal();
    m_grandCount = 0;
    for (const CrossTabCell &cell : m_cells) {
        CrossTabRow &row = m_rows[m_rowIndex.value(rowKey(cell.row, cell.total2))];
        CrossTabColumn &column = m_columns[m_columnIndex.value(cell.column)];
        row.total1 = row.total1 + cell.total1;
        if (!m_secondValueRows)
            row.total2 = row.total2 + cell.total2;
        row.count += cell.count;
        column.total1 = column.total1 + cell.total1;
        column.total2 = column.total2 + cell.total2;
        column.count += cell.count;
        m_grandTotal = m_grandTotal + cell.total1;
        m_grandCount += cell.count;
    }
}

void CrossTab::sort(SortOrder rows, SortOrder columns)
{
    QCollator collator; // the system's order of texts
    auto before = [&collator](const QString &a, const QString &b) {
        const int order = collator.compare(a, b);
        // Texts the collator holds equal are still ordered by their code units, so different
        // titles never tie.
        return order != 0 ? order < 0 : a < b;
    };
    // By title first; a sort by total then keeps that order among equal totals.
    auto byTitle = [&](SortOrder order) {
        return [&, order](const auto &a, const auto &b) {
            return order.descending && !order.byTotal ? before(b.title, a.title)
                                                      : before(a.title, b.title);
        };
    };
    auto byTotal = [](SortOrder order) {
        return [order](const auto &a, const auto &b) {
            return order.descending ? b.total1 < a.total1 : a.total1 < b.total1;
        };
    };
    const auto rowTitles = byTitle(rows);
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const auto &a, const auto &b) {
        if (a.title != b.title)
            return rowTitles(a, b);
        return m_secondValueRows && a.total2 < b.total2;
    });
    // Totals 5, 9, 5 under the titles A, B, C come out descending as B, A, C: the titles were
    // sorted ascending first, whatever direction was asked for the totals.
    if (rows.byTotal)
        std::stable_sort(m_rows.begin(), m_rows.end(), byTotal(rows));
    std::stable_sort(m_columns.begin(), m_columns.end(), byTitle(columns));
    if (columns.byTotal)
        std::stable_sort(m_columns.begin(), m_columns.end(), byTotal(columns));
    // The cell comparison looks up row and column positions, so the indexes must already hold the
    // new ones. The second reindex then records where the cells themselves went.
    reindex();
    std::stable_sort(m_cells.begin(), m_cells.end(), [this](const auto &a, const auto &b) {
        const size_t ra = m_rowIndex.value(rowKey(a.row, a.total2)),
                     rb = m_rowIndex.value(rowKey(b.row, b.total2));
        if (ra != rb)
            return ra < rb;
        return m_columnIndex.value(a.column) < m_columnIndex.value(b.column);
    });
    reindex();
}

void CrossTab::reindex()
{
    m_rowIndex.clear();
    m_columnIndex.clear();
    m_cellIndex.clear();
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_rowIndex.insert(rowKey(m_rows[i].title, m_rows[i].total2), i);
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_columnIndex.insert(m_columns[i].title, i);
    for (size_t i = 0; i < m_cells.size(); ++i)
        m_cellIndex.insert({rowKey(m_cells[i].row, m_cells[i].total2), m_cells[i].column}, i);
}

const CrossTabCell *CrossTab::cell(const QString &row, const QString &column) const
{
    const auto found = m_cellIndex.find({row, column});
    return found == m_cellIndex.end() ? nullptr : &m_cells[*found];
}

CrossTabCell *CrossTab::cell(const QString &row, const QString &column)
{
    const auto found = m_cellIndex.find({row, column});
    return found == m_cellIndex.end() ? nullptr : &m_cells[*found];
}

CrossTabCell *CrossTab::cell(const QString &row, const rt::Decimal &second, const QString &column)
{
    const auto found = m_cellIndex.find({rowKey(row, second), column});
    return found == m_cellIndex.end() ? nullptr : &m_cells[*found];
}

// Clears the last error first, so lastError() speaks of the latest access alone. A non-zero fault
// wins over the range check; with 3 entries, index 0 or 4 gives 30.
bool CrossTab::access(Queue queue, Access access, int index, size_t count)
{
    m_error = {};
    int code = m_fault ? m_fault(queue, access, index) : 0;
    if (code == 0 && (index < 1 || size_t(index) > count))
        code = 30;
    if (code == 0)
        return true;
    // The runtime's texts for the two errors a queue gives.
    m_error = {code, code == 30  ? QStringLiteral("Entry Not Found")
                     : code == 8 ? QStringLiteral("Insufficient Memory")
                                 : QStringLiteral("Error %1").arg(code)};
    return false;
}

CrossTabRow *CrossTab::getRow(int index)
{
    return access(Queue::Rows, Access::Get, index, m_rows.size()) ? &m_rows[size_t(index - 1)]
                                                                  : nullptr;
}

CrossTabColumn *CrossTab::getColumn(int index)
{
    return access(Queue::Columns, Access::Get, index, m_columns.size())
               ? &m_columns[size_t(index - 1)]
               : nullptr;
}

// getRow() hands out a pointer into the vector, so changes are already stored and writing back
// only repeats the check.
bool CrossTab::putRow(int index)
{
    return access(Queue::Rows, Access::Put, index, m_rows.size());
}

bool CrossTab::putColumn(int index)
{
    return access(Queue::Columns, Access::Put, index, m_columns.size());
}

} // namespace gridlib
