#pragma once

#include "platform/files/Files.h"

namespace data {

// Opened by the product form but never read; kept as an empty declaration.
struct TabImpoRecord : files::Record<TabImpoRecord>
{
};

extern files::File<TabImpoRecord> TAB_IMPO;

} // namespace data
