#pragma once

#include <QString>
#include <QtGlobal>

namespace shell::run {

// Where a run reads its rows: a view, or any other list of records a declaration
// supplies (empty positions, repeated records). Each row read is in the buffers.
class RowSource
{
public:
    enum class Read
    {
        Row,
        End,
        Error
    };

    virtual ~RowSource() = default;
    virtual Read next() = 0;
    // What one row counts against the total (1, or its bytes in the byte-counting runs).
    virtual qint64 weight() { return 1; }
    virtual int errorCode() const { return 0; }
    virtual QString errorText() const { return {}; }
};

// Rows read through another source (rows repeated or added): what a row counts and why a
// read failed are that source's.
class RowsOver : public RowSource
{
public:
    explicit RowsOver(RowSource &rows) : m_rows(rows) {}
    qint64 weight() override { return m_rows.weight(); }
    int errorCode() const override { return m_rows.errorCode(); }
    QString errorText() const override { return m_rows.errorText(); }

protected:
    RowSource &m_rows;
};

} // namespace shell::run
