#pragma once

#include "platform/files/Files.h"

namespace data {

// The data folders known to this workstation, with comments; kept in the program's
// folder, not in the data folder.
struct PathsRecord : files::Record<PathsRecord>
{
    files::StringField PATH{this, "Path", 255};
    files::StringField COMMENTS{this, "Comments", 128};
    files::Key KEYSORT{this, "KEYSORT", {PATH}, files::Dup | files::NoCase};
};

extern files::File<PathsRecord> Paths;

} // namespace data
