#pragma once

#include "platform/files/Files.h"

namespace data {

// Opened by the purchase form but never read; kept as an empty declaration.
struct NotaseqRecord : files::Record<NotaseqRecord>
{
};

extern files::File<NotaseqRecord> NOTASEQ;

} // namespace data
