/*
 * Opens a file on its first use only and counts each successful take.
 */
#include "TakeDataFile.h"

#include "data/opening/OpenDataFile.h"

#include "platform/files/DataFile.h"

namespace data {

QCoro::Task<bool> TakeDataFile(files::DataFile &file)
{
    return TakeDataFile(file, OpenOptions{});
}

QCoro::Task<bool> TakeDataFile(files::DataFile &file, OpenOptions options)
{
    if (file.useCount() == 0) {
        const bool open = co_await OpenDataFile(file, options);
        if (!open)
            co_return false;
    }
    // Reached only with the file open; a failed opening leaves the count unchanged.
    ++file.useCount();
    co_return true;
}

} // namespace data
