/*
 * Walks a data file in the order of one key and reports each step as a row, the end or an error.
 */
#include "stock/KeyOrderRows.h"

#include "platform/files/DataFile.h"
#include "platform/files/FileErrors.h"

namespace stock {

namespace {
constexpr int endOfRows = 33;
}

KeyOrderRows::KeyOrderRows(files::DataFile &file, const files::Key &key) : m_file(file), m_key(key)
{}

shell::run::RowSource::Read KeyOrderRows::next()
{
    // The order is set on the first call, so constructing the object does not move the file.
    if (!m_started) {
        m_started = true;
        m_file.setKeyOrder(m_key);
    }
    if (m_file.next())
        return Read::Row;
    // Set at a normal end too; callers tell the end by Read::End, not by a zero code.
    m_error = files::errorCode();
    m_errorText = files::error();
    return m_error == endOfRows ? Read::End : Read::Error;
}

} // namespace stock
