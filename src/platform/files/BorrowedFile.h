#pragma once

#include "platform/files/InstanceState.h"

namespace files {

class DataFile;

// A file that a routine uses on the caller's context: opened (and counted in
// the context's use counter) when it was closed there, and given back as it was
// found: buffer, memos, current record, watch and reading position, so that a form
// sharing the context stores what it read, not what the routine read or wrote.
class BorrowedFile
{
public:
    explicit BorrowedFile(DataFile &file);
    ~BorrowedFile();
    BorrowedFile(const BorrowedFile &) = delete;
    BorrowedFile &operator=(const BorrowedFile &) = delete;

    // False when the file could not be opened (the error state tells why).
    bool open();

private:
    DataFile &m_file;
    InstanceState m_state;
    bool m_openedHere = false;
};

} // namespace files
