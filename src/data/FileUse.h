#pragma once

#include "platform/files/DataFile.h"

#include <functional>

namespace data {

// How procedures take and release their data files: each context counts, per file,
// the procedures that use it. The first to take it opens the context's instance, the
// last to release it closes it, so a form started from a browse on the same context
// finds the file already open.
class FileUse
{
public:
    using Opener = std::function<void(files::DataFile &file)>;

    // The opening used when a context's counter is 0; by default the file is opened
    // shared and created when missing. The checked opening replaces it.
    static void setOpener(Opener opener);

    static void take(files::DataFile &file);
    static void release(files::DataFile &file);
};

} // namespace data
