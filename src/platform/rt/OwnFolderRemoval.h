#pragma once

#include <QByteArray>
#include <QList>

namespace rt {

// Removal of a work folder through descriptors: every name is taken inside the folder
// already opened, never through a link, and only what this account owns goes. Nothing is
// followed out of the folder, whatever another process swapped into it meanwhile.
class OwnFolderRemoval
{
public:
    // Removes the folder `name` of the open folder `parentFd` and everything in it.
    // False when something stayed (not this account's, or in use by the system).
    static bool removeAt(int parentFd, const QByteArray &name);
    // Removes what the open folder `folderFd` holds, leaving the folder itself.
    static bool removeContents(int folderFd);
    // The names in the open folder `folderFd`, "." and ".." left out.
    static QList<QByteArray> names(int folderFd);
};

} // namespace rt
