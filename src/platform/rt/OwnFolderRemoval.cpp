/*
 * Empties and removes folders relative to open descriptors, on Unix only; elsewhere the same
 * methods report failure or an empty list. removeAt() opens the folder, checks its owner and
 * empties it through removeContents(), which recurses in removeContentsAt() over the lists from
 * names(). A failure on one entry does not stop the others: it only makes the result false.
 */
#include "platform/rt/OwnFolderRemoval.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rt {

#ifdef Q_OS_UNIX

namespace {

constexpr int maxDepth = 16; // a work folder is flat; deeper is not ours to walk

bool removeContentsAt(int folderFd, int depth)
{
    bool all = true;
    // names() returns a finished list, so deleting entries here does not disturb a listing in
    // progress.
    for (const QByteArray &name : OwnFolderRemoval::names(folderFd)) {
        struct stat status
        {
        };
        if (::fstatat(folderFd, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            status.st_uid != ::getuid()) {
            all = false;
            continue;
        }
        if (S_ISDIR(status.st_mode)) {
            // Each level keeps one descriptor open during the recursion. At depth 16 a subfolder
            // is no longer opened, so it stays and the result is false.
            const int inner = depth < maxDepth
                                  ? ::openat(folderFd, name.constData(),
                                             O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                                  : -1;
            const bool emptied = inner >= 0 && removeContentsAt(inner, depth + 1);
            if (inner >= 0)
                ::close(inner);
            // The removal stands before `all`, so it is still tried after an earlier entry has
            // failed.
            all = emptied && ::unlinkat(folderFd, name.constData(), AT_REMOVEDIR) == 0 && all;
        } else {
            // A link goes itself; what it names stays.
            all = ::unlinkat(folderFd, name.constData(), 0) == 0 && all;
        }
    }
    return all;
}

} // namespace

QList<QByteArray> OwnFolderRemoval::names(int folderFd)
{
    QList<QByteArray> found;
    // A duplicate shares its read position with folderFd, hence the rewind below: without it a
    // second listing would start where the last one ended.
    const int listFd = ::dup(folderFd); // the listing's own, closed with it
    DIR *listing = listFd < 0 ? nullptr : ::fdopendir(listFd);
    if (!listing) {
        if (listFd >= 0)
            ::close(listFd);
        return found;
    }
    ::rewinddir(listing);
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            found << name;
    }
    ::closedir(listing);
    return found;
}

bool OwnFolderRemoval::removeContents(int folderFd)
{
    return removeContentsAt(folderFd, 0);
}

bool OwnFolderRemoval::removeAt(int parentFd, const QByteArray &name)
{
    const int folderFd =
        ::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderFd < 0)
        return false;
    struct stat status
    {
    };
    // Asked of the open descriptor, not of the name, so the folder checked is the one emptied.
    const bool own = ::fstat(folderFd, &status) == 0 && status.st_uid == ::getuid();
    const bool emptied = own && removeContents(folderFd);
    ::close(folderFd);
    // Only an empty folder goes by name: one swapped in meanwhile with something in it stays.
    return emptied && ::unlinkat(parentFd, name.constData(), AT_REMOVEDIR) == 0;
}

#else

QList<QByteArray> OwnFolderRemoval::names(int)
{
    return {};
}

bool OwnFolderRemoval::removeContents(int)
{
    return false;
}

bool OwnFolderRemoval::removeAt(int, const QByteArray &)
{
    return false;
}

#endif

} // namespace rt
