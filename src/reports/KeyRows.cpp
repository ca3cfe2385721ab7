/*
 * Steps through a file by key and returns the next accepted record, leaving it in the file's
 * buffer for the caller. The first call sets the start position; later calls go on from there, and
 * running off the file's end counts as a normal end.
 */
#include "reports/KeyRows.h"

#include "platform/files/DataFile.h"
#include "platform/files/FileErrors.h"

namespace reports {

KeyRows::KeyRows(files::DataFile &file, const files::Key &key, std::function<void()> start,
                 std::function<bool()> taken, std::function<bool()> past)
    : m_file(file), m_key(key), m_start(std::move(start)), m_taken(std::move(taken)),
      m_past(std::move(past))
{}

shell::run::RowSource::Read KeyRows::next()
{
    if (!m_started) {
        m_started = true;
        // Cleared first, so key fields that `start` does not set begin empty instead of holding
        // leftovers.
        m_file.record().clear();
        m_start();
        m_file.set(m_key);
    }
    while (m_file.next()) {
        if (m_past())
            return Read::End;
        if (m_taken())
            return Read::Row;
    }
    if (files::errorCode() == files::RecordNotAvailable)
        return Read::End;
    m_error = files::errorCode();
    m_errorText = files::error();
    return Read::Error;
}

} // namespace reports
