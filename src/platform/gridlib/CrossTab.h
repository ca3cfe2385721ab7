#pragma once

#include "platform/rt/Decimal.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <vector>

namespace gridlib {

// A row of the grid: one row text.
struct CrossTabRow
{
    QString title;
    qint64 count = 0;
    rt::Decimal total1, total2;
    int height = 0, width = 0; // measured
};

// A column of the grid: one column key (a month).
struct CrossTabColumn
{
    QString title;
    qint64 count = 0;
    rt::Decimal total1, total2;
    int height = 0, width = 0, pos = 0, numberWidth = 0, numberPos = 0, captionWidth = 0;
};

// A cell: the values of one row text and one column key.
struct CrossTabCell
{
    QString row, column;
    rt::Decimal total1, total2;
    qint64 count = 0;
    int height = 0, width = 0;
};

// The rows, columns and cells of one grid run, with exact sums: loaded a value at a
// time, totalled, then sorted into the printing order.
class CrossTab
{
public:
    void clear();
    // Enters a value into the cell of its row text and column key, making the row,
    // column and cell when they are new.
    void loadCell(const rt::Decimal &value, const rt::Decimal &second, const QString &row,
                  const QString &column);
    // Row and column totals again from the cells.
    void scanCells();
    // Rows by their text and columns by their key, in the system's collation; cells by
    // row, then column.
    void sort();

    const std::vector<CrossTabRow> &rows() const { return m_rows; }
    const std::vector<CrossTabColumn> &columns() const { return m_columns; }
    const std::vector<CrossTabCell> &cells() const { return m_cells; }
    std::vector<CrossTabRow> &rows() { return m_rows; }
    std::vector<CrossTabColumn> &columns() { return m_columns; }
    std::vector<CrossTabCell> &cells() { return m_cells; }
    // The cell of a row text and a column key; null when they never met.
    const CrossTabCell *cell(const QString &row, const QString &column) const;
    CrossTabCell *cell(const QString &row, const QString &column);
    rt::Decimal grandTotal() const { return m_grandTotal; }
    qint64 grandCount() const { return m_grandCount; }

private:
    void reindex();

    std::vector<CrossTabRow> m_rows;
    std::vector<CrossTabColumn> m_columns;
    std::vector<CrossTabCell> m_cells;
    QHash<QString, size_t> m_rowIndex, m_columnIndex;
    QHash<QPair<QString, QString>, size_t> m_cellIndex;
    rt::Decimal m_grandTotal;
    qint64 m_grandCount = 0;
};

} // namespace gridlib
