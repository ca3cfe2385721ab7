#pragma once

#include "shell/run/RowSource.h"

#include "platform/files/view/DataFileViewTable.h"
#include "platform/files/view/View.h"

#include <functional>

namespace files {
class DataFile;
}

namespace shell::run {

// The rows of a view over a data file, counted as rows or as the bytes of each record.
class ViewRowSource : public RowSource
{
public:
    // rowBytes, when given, says what a row counts in place of its record's size.
    ViewRowSource(files::DataFile &primary, bool countBytes, std::function<qint64()> rowBytes = {});

    files::View &view() { return m_view; }
    files::DataFileViewTable &table() { return m_table; }
    // RECORDS, or BYTES before any read, of the primary file.
    qint64 total();

    Read next() override;
    qint64 weight() override;
    int errorCode() const override { return m_view.errorCode(); }
    QString errorText() const override { return m_view.errorText(); }

private:
    files::DataFile &m_file;
    bool m_bytes;
    std::function<qint64()> m_rowBytes;
    files::DataFileViewTable m_table;
    files::View m_view;
};

} // namespace shell::run
