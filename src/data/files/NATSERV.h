#pragma once

#include "platform/files/Files.h"

namespace data {

// Opened by the purchase form but never read; kept as an empty declaration.
struct NatservRecord : files::Record<NatservRecord>
{
};

extern files::File<NatservRecord> NATSERV;

} // namespace data
