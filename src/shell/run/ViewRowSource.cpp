/*
 * Feeds a run with the rows of a view over one data file, each weighing one record or its bytes,
 * so the weights add up in the unit of total().
 */
#include "shell/run/ViewRowSource.h"

#include "platform/files/DataFile.h"

namespace shell::run {

ViewRowSource::ViewRowSource(files::DataFile &primary, bool countBytes,
                             std::function<qint64()> rowBytes)
    : m_file(primary), m_bytes(countBytes), m_rowBytes(std::move(rowBytes)), m_table(primary),
      m_view(m_table)
{}

qint64 ViewRowSource::total()
{
    return m_bytes ? m_file.bytes() : m_file.records();
}

RowSource::Read ViewRowSource::next()
{
    if (m_view.next())
        return Read::Row;
    return m_view.errorCode() == files::View::endOfFile ? Read::End : Read::Error;
}

qint64 ViewRowSource::weight()
{
    if (!m_bytes)
        return 1;
    // The bytes() that total() asks before any read gives the current row's size here.
    return m_rowBytes ? m_rowBytes() : m_file.bytes();
}

} // namespace shell::run
