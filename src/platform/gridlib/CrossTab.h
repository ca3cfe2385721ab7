#pragma once

#include "platform/gridlib/SortOrder.h"
#include "platform/rt/Decimal.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <functional>
#include <vector>

namespace gridlib {

// A row of the grid: one row text.
struct CrossTabRow
{
    QString title;
    qint64 count = 0;
    rt::Decimal total1{}, total2{};
    int height = 0, width = 0; // measured
};

// A column of the grid: one column key (a month).
struct CrossTabColumn
{
    QString title;
    qint64 count = 0;
    rt::Decimal total1{}, total2{};
    int height = 0, width = 0, pos = 0, numberWidth = 0, numberPos = 0, captionWidth = 0;
};

// A cell: the values of one row text and one column key.
struct CrossTabCell
{
    QString row, column;
    rt::Decimal total1{}, total2{};
    qint64 count = 0;
    int height = 0, width = 0;
};

// The runtime's error of a failed queue read or write: number and text.
struct QueueError
{
    int code = 0;
    QString text;
};

// The rows, columns and cells of one grid run, with exact sums: loaded a value at a
// time, totalled, then sorted into the printing order.
class CrossTab
{
public:
    enum class Queue
    {
        Rows,
        Columns
    };
    enum class Access
    {
        Get,
        Put
    };
    // Tests: the error number a queue access fails with (0 lets it through).
    using QueueFault = std::function<int(Queue, Access, int index)>;

    void clear();
    // Sort mode "M" (the settings' fifth sort letter): a row is a row text with one
    // second value, so the same text with other second values makes other rows, and
    // cells show that second value.
    void setSecondValueRows(bool on) { m_secondValueRows = on; }
    bool secondValueRows() const { return m_secondValueRows; }
    // Above 0: cells show their second value. Only in sort mode "M", and only when a
    // second value was loaded: a grid of zero second values shows its values instead.
    int secondValues() const { return m_secondValueRows && m_anySecondValue ? 1 : 0; }
    // Enters a value into the cell of its row text and column key, making the row,
    // column and cell when they are new.
    void loadCell(const rt::Decimal &value, const rt::Decimal &second, const QString &row,
                  const QString &column);
    // Row and column totals again from the cells.
    void scanCells();
    // Rows and columns each by title (the system's collation) or by total, either way;
    // equal totals keep their titles' order. Cells by row, then column.
    void sort(SortOrder rows = {}, SortOrder columns = {});

    const std::vector<CrossTabRow> &rows() const { return m_rows; }
    const std::vector<CrossTabColumn> &columns() const { return m_columns; }
    const std::vector<CrossTabCell> &cells() const { return m_cells; }
    std::vector<CrossTabRow> &rows() { return m_rows; }
    std::vector<CrossTabColumn> &columns() { return m_columns; }
    std::vector<CrossTabCell> &cells() { return m_cells; }
    // The cell of a row text and a column key; null when they never met.
    const CrossTabCell *cell(const QString &row, const QString &column) const;
    CrossTabCell *cell(const QString &row, const QString &column);
    // The same in sort mode "M", by the row's second value too.
    CrossTabCell *cell(const QString &row, const rt::Decimal &second, const QString &column);

    // The queues' records by number from 1, as the grid routines read and write them
    // back: null (false) with lastError() set when there is no such record.
    CrossTabRow *getRow(int index);
    CrossTabColumn *getColumn(int index);
    bool putRow(int index);
    bool putColumn(int index);
    const QueueError &lastError() const { return m_error; }
    void setQueueFault(QueueFault fault) { m_fault = std::move(fault); }
    rt::Decimal grandTotal() const { return m_grandTotal; }
    qint64 grandCount() const { return m_grandCount; }

private:
    void reindex();
    QString rowKey(const QString &row, const rt::Decimal &second) const;
    bool access(Queue queue, Access access, int index, size_t count);

    std::vector<CrossTabRow> m_rows;
    std::vector<CrossTabColumn> m_columns;
    std::vector<CrossTabCell> m_cells;
    QHash<QString, size_t> m_rowIndex, m_columnIndex;
    QHash<QPair<QString, QString>, size_t> m_cellIndex;
    rt::Decimal m_grandTotal;
    qint64 m_grandCount = 0;
    bool m_secondValueRows = false, m_anySecondValue = false;
    QueueError m_error;
    QueueFault m_fault;
};

} // namespace gridlib
