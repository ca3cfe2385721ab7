#pragma once

#include "platform/files/DataFile.h"

#include <vector>

namespace data {

// Every data file that a procedure uses: the registered ones in registry order, then
// the files with a literal name or a name their owner sets.
const std::vector<files::DataFile *> &declaredFiles();

} // namespace data
