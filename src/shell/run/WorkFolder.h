#pragma once

#include "platform/files/CreateRoots.h"
#include "platform/rt/OwnedTempFolder.h"

#include <QCoro/QCoroTask>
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
// goes. A file that already has a NAME of this context's (an outer run's) keeps it. A run
// with files to name whose folder cannot be made stops (ready()).
// The folder is marked as this process's while it lives: a run killed before its end
// leaves one that the next run removes.
class WorkFolder
{
public:
    explicit WorkFolder(const std::vector<files::DataFile *> &files);
    ~WorkFolder();
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;

    // False when the run needs a folder and it could not be made (a full disk, a temporary
    // folder another account took): the files keep their shared NAMEs, and the run must
    // not use them.
    bool isValid() const;
    QString path() const;
    // True when the run may go on; else says why, naming the folder, and false.
    QCoro::Task<bool> ready() const;

private:
    rt::OwnedTempFolder m_folder;
    QString m_refusal;
    std::optional<files::CreateRoot> m_root; // the engine makes the work files here
    std::vector<files::DataFile *> m_files;  // the files this folder named
};

} // namespace shell::run
