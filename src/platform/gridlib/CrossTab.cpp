#include "platform/gridlib/CrossTab.h"

#include <QCollator>
#include <algorithm>

namespace gridlib {

void CrossTab::clear()
{
    *this = CrossTab();
}

void CrossTab::loadCell(const rt::Decimal &value, const rt::Decimal &second, const QString &row,
                        const QString &column)
{
    auto r = m_rowIndex.find(row);
    if (r == m_rowIndex.end()) {
        r = m_rowIndex.insert(row, m_rows.size());
        m_rows.push_back({row});
    }
    auto c = m_columnIndex.find(column);
    if (c == m_columnIndex.end()) {
        c = m_columnIndex.insert(column, m_columns.size());
        m_columns.push_back({column});
    }
    const QPair<QString, QString> key(row, column);
    auto cl = m_cellIndex.find(key);
    if (cl == m_cellIndex.end()) {
        cl = m_cellIndex.insert(key, m_cells.size());
        m_cells.push_back({row, column});
    }
    CrossTabRow &rowEntry = m_rows[*r];
    CrossTabColumn &columnEntry = m_columns[*c];
    CrossTabCell &cellEntry = m_cells[*cl];
    rowEntry.total1 = rowEntry.total1 + value;
    rowEntry.total2 = rowEntry.total2 + second;
    ++rowEntry.count;
    columnEntry.total1 = columnEntry.total1 + value;
    columnEntry.total2 = columnEntry.total2 + second;
    ++columnEntry.count;
    cellEntry.total1 = cellEntry.total1 + value;
    cellEntry.total2 = cellEntry.total2 + second;
    ++cellEntry.count;
    m_grandTotal = m_grandTotal + value;
    ++m_grandCount;
}

void CrossTab::scanCells()
{
    for (CrossTabRow &row : m_rows)
        row.total1 = row.total2 = rt::Decimal(), row.count = 0;
    for (CrossTabColumn &column : m_columns)
        column.total1 = column.total2 = rt::Decimal(), column.count = 0;
    m_grandTotal = rt::Decimal();
    m_grandCount = 0;
    for (const CrossTabCell &cell : m_cells) {
        CrossTabRow &row = m_rows[m_rowIndex.value(cell.row)];
        CrossTabColumn &column = m_columns[m_columnIndex.value(cell.column)];
        row.total1 = row.total1 + cell.total1;
        row.total2 = row.total2 + cell.total2;
        row.count += cell.count;
        column.total1 = column.total1 + cell.total1;
        column.total2 = column.total2 + cell.total2;
        column.count += cell.count;
        m_grandTotal = m_grandTotal + cell.total1;
        m_grandCount += cell.count;
    }
}

void CrossTab::sort()
{
    QCollator collator; // the system's order of texts
    auto before = [&collator](const QString &a, const QString &b) {
        const int order = collator.compare(a, b);
        return order != 0 ? order < 0 : a < b;
    };
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [&](const auto &a, const auto &b) { return before(a.title, b.title); });
    std::stable_sort(m_columns.begin(), m_columns.end(),
                     [&](const auto &a, const auto &b) { return before(a.title, b.title); });
    reindex();
    std::stable_sort(m_cells.begin(), m_cells.end(), [this](const auto &a, const auto &b) {
        const size_t ra = m_rowIndex.value(a.row), rb = m_rowIndex.value(b.row);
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
        m_rowIndex.insert(m_rows[i].title, i);
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_columnIndex.insert(m_columns[i].title, i);
    for (size_t i = 0; i < m_cells.size(); ++i)
        m_cellIndex.insert({m_cells[i].row, m_cells[i].column}, i);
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

} // namespace gridlib
