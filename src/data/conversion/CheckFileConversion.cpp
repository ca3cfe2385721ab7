/*
 * Awaits the layout conversion and opens the file only when that returns 0; any other result gives
 * true without an open attempt.
 */
#include "CheckFileConversion.h"

#include "data/conversion/FileConversion.h"

#include "platform/files/DataFile.h"

namespace data {

QCoro::Task<bool> CheckFileConversion(files::DataFile &file, int mode)
{
    const QString label = file.label();
    const QString name = file.name();
    const int converted = co_await ConvertFileLayout(label, name);
    if (converted != 0)
        co_return true;
    co_return !file.open(mode);
}

} // namespace data
