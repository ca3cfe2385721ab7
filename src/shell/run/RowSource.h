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

} // namespace shell::run
