#pragma once

#include "platform/files/CreateRoots.h"
#include "platform/rt/OwnedTempFolder.h"

#include <QString>
#include <optional>
#include <vector>

namespace files {
class DataFile;
}

namespace shell::run {

// A run's own folder for its work files: while it lives, the files have NAMEs in it for
// the current context alone, so two runs (or two stations sharing a folder) never mix
// their rows; at its end the files close, get their shared NAMEs back and the folder
// goes. A file that already has a NAME of this context's (an outer run's) keeps it.
// The folder is marked as this process's while it lives: a run killed before its end
// leaves one that the next run removes.
class WorkFolder
{
public:
    explicit WorkFolder(const std::vector<files::DataFile *> &files);
    ~WorkFolder();
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;

    bool isValid() const { return m_folder.isValid(); }
    QString path() const { return m_folder.path(); }

private:
    rt::OwnedTempFolder m_folder;
    std::optional<files::CreateRoot> m_root; // the engine makes the work files here
    std::vector<files::DataFile *> m_files;  // the files this folder named
};

} // namespace shell::run
