/*
 * Saves the file's state on construction and restores it on destruction, closing the file only if
 * open() here opened it.
 */
#include "platform/files/BorrowedFile.h"

#include "platform/files/DataFile.h"
#include "platform/files/FileErrors.h"

namespace files {

BorrowedFile::BorrowedFile(DataFile &file) : m_file(file), m_state(file.saveState()) {}

BorrowedFile::~BorrowedFile()
{
    m_file.restoreState(m_state);
    // A use count still above zero keeps the file open for its other users.
    if (m_openedHere && --m_file.useCount() <= 0) {
        m_file.useCount() = 0;
        m_file.close();
    }
}

bool BorrowedFile::open()
{
    if (m_file.isOpen())
        return true;
    bool ok = m_file.open();
    if (!ok && errorCode() == FileNotFound && m_file.createIfMissing())
        ok = m_file.open();
    if (!ok)
        return false;
    m_openedHere = true;
    ++m_file.useCount();
    return true;
}

} // namespace files
