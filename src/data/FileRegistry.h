#pragma once

#include "data/DataPathManager.h"

#include "platform/files/DataFile.h"

#include <vector>

namespace data {

// The files that the start-up hands to the data-path manager, with the label text
// and default name each is registered under. Files with a literal name (XMLCAD, PATHS,
// the work files, the saved search criteria) are not registered: they are opened in
// the current folder.
class FileRegistry
{
public:
    struct Registration
    {
        files::DataFile *file;
        const char *labelText;   // the label, cut to 8 characters
        const char *defaultName; // blank: the label text names the file
        bool noDefault;
    };

    static const std::vector<Registration> &registrations();

    // AddFile for every registered file, in registry order.
    static void registerAll(DataPathManager &manager);
};

} // namespace data
