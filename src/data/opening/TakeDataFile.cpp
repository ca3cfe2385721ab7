#include "TakeDataFile.h"

#include "data/opening/OpenDataFile.h"

#include "platform/files/DataFile.h"

namespace data {

QCoro::Task<bool> TakeDataFile(files::DataFile &file)
{
    if (file.useCount() == 0) {
        const bool open = co_await OpenDataFile(file);
        if (!open)
            co_return false;
    }
    ++file.useCount();
    co_return true;
}

} // namespace data
