/*
 * Creates temporary folders marked by a held lock and sweeps those whose owner has died. The
 * constructor makes the folder, locks a file in it and sets m_path last, so a non-empty m_path
 * means that both exist; the destructor relies on this. removeDeadOwnersFolders() tries the same
 * lock in each folder with the prefix and removes the folder only when it gets it. Unix uses
 * flock() and descriptors, other systems QLockFile and paths.
 */
#include "platform/rt/OwnedTempFolder.h"

#include "platform/rt/OwnFolderRemoval.h"
#include "platform/rt/PrivateTempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QRandomGenerator>
#endif

namespace rt {

namespace {

// An empty result means failure, with the reason left in `error` by PrivateTempFolder::path().
QString parentFolder(const QString &parent, QString &error)
{
    return parent.isEmpty() ? PrivateTempFolder::path(error) : parent;
}

} // namespace

QString OwnedTempFolder::lockFileName()
{
    return QStringLiteral("dono.lock");
}

#ifdef Q_OS_UNIX

namespace {

// O_NOFOLLOW makes the open fail on a link, so neither a new folder nor a swept one is reached
// through one. openFolder() leaves it out, so a parent folder may itself be a link.
constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// A sweep looks only for lockFileName(), so a folder still holding its lock file under this name
// counts as unmarked and is left alone.
const QByteArray unnamedLock = QByteArrayLiteral(".dono-novo");

int openFolder(const QString &path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// The mark of a folder just made: locked before it takes its name, so that no sweep ever
// finds it unlocked. The open lock file, or -1 (errno set).
int markOwner(int folderFd)
{
    const QByteArray name = QFile::encodeName(OwnedTempFolder::lockFileName());
    const int lock = ::openat(folderFd, unnamedLock.constData(),
                              O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock < 0)
        return -1;
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0 ||
        ::renameat(folderFd, unnamedLock.constData(), folderFd, name.constData()) != 0) {
        // close() may change errno, and the constructor builds its message from it.
        const int error = errno;
        ::close(lock);
        errno = error;
        return -1;
    }
    return lock;
}

// True when the folder's lock file is this account's and no process holds its lock; the
// lock is then taken on `lock` until it is closed.
bool ownerGone(int folderFd, int &lock)
{
    // `lock` may be left open even when the result is false, for instance when another process
    // holds the lock; the caller closes it whenever it is not negative.
    lock = ::openat(folderFd, QFile::encodeName(OwnedTempFolder::lockFileName()).constData(),
                    O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (lock < 0)
        return false; // being made now, or not a run's folder
    struct stat status
    {
    };
    return ::fstat(lock, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::getuid() &&
           ::flock(lock, LOCK_EX | LOCK_NB) == 0;
}

} // namespace

OwnedTempFolder::OwnedTempFolder(const QString &prefix, const QString &parent)
{
    const QString where = parentFolder(parent, m_error);
    if (where.isEmpty())
        return;
    QByteArray name = QFile::encodeName(QDir(where).filePath(prefix + QStringLiteral("XXXXXX")));
    // mkdtemp() replaces the six X characters in place, so from here on `name` holds the real
    // path.
    if (!::mkdtemp(name.data())) {
        m_error = PrivateTempFolder::writeError(errno, where);
        return;
    }
    const QString made = QFile::decodeName(name);
    const int folderFd = ::open(name.constData(), folderFlags);
    const int lock = folderFd < 0 ? -1 : markOwner(folderFd);
    if (lock < 0) {
        // Unmarked, a sweep of another run could not tell it from a dead one's.
        m_error = PrivateTempFolder::writeError(errno, made);
        // markOwner() may have left its lock file behind, and rmdir() below removes only an empty
        // folder.
        if (folderFd >= 0) {
            OwnFolderRemoval::removeContents(folderFd);
            ::close(folderFd);
        }
        ::rmdir(name.constData());
        return;
    }
    ::close(folderFd);
    // The descriptor stays open for the object's life, since closing it would release the flock()
    // and let a sweep take the folder for a dead run's.
    m_lock = lock;
    m_path = made;
}

OwnedTempFolder::~OwnedTempFolder()
{
    if (m_path.isEmpty())
        return;
    const QFileInfo folder(m_path);
    // Removal works from the parent's descriptor, because a folder can only be unlinked by its
    // name inside its parent.
    const int parentFd = openFolder(folder.absolutePath());
    if (parentFd >= 0) {
        OwnFolderRemoval::removeAt(parentFd, QFile::encodeName(folder.fileName()));
        ::close(parentFd);
    }
    ::close(m_lock); // after the folder: no sweep finds it half removed and unlocked
}

void removeDeadOwnersFolders(const QString &prefix, const QString &parent)
{
    QString error;
    const QString where = parentFolder(parent, error);
    if (where.isEmpty())
        return;
    const int parentFd = openFolder(where);
    if (parentFd < 0)
        return;
    const QByteArray start = QFile::encodeName(prefix);
    for (const QByteArray &name : OwnFolderRemoval::names(parentFd)) {
        if (!name.startsWith(start))
            continue;
        const int folderFd = ::openat(parentFd, name.constData(), folderFlags);
        if (folderFd < 0)
            continue; // a link, or not a folder
        struct stat status
        {
        };
        // Kept open until the folder has been dealt with, so that a second sweep running now
        // cannot get the lock as well.
        int lock = -1;
        if (::fstat(folderFd, &status) == 0 && status.st_uid == ::getuid() &&
            ownerGone(folderFd, lock)) {
            OwnFolderRemoval::removeContents(folderFd);
            ::unlinkat(parentFd, name.constData(), AT_REMOVEDIR);
        }
        if (lock >= 0)
            ::close(lock);
        ::close(folderFd);
    }
    ::close(parentFd);
}

#else

namespace {

std::unique_ptr<QLockFile> lockIn(const QString &folder)
{
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(OwnedTempFolder::lockFileName()));
    lock->setStaleLockTime(0); // only a gone process's lock is stale
    return lock;
}

} // namespace

OwnedTempFolder::OwnedTempFolder(const QString &prefix, const QString &parent)
{
    const QString where = parentFolder(parent, m_error);
    if (where.isEmpty())
        return;
    QString made;
    // mkdir() fails on a name already taken, so a collision only costs another try. After 100
    // failures the folder is given up with the error for ENOSPC.
    for (int tries = 0; tries < 100 && made.isEmpty(); ++tries) {
        const QString name =
            prefix + QString::number(QRandomGenerator::global()->generate(), 36).right(6);
        if (QDir(where).mkdir(name))
            made = QDir(where).filePath(name);
    }
    if (made.isEmpty()) {
        m_error = PrivateTempFolder::writeError(ENOSPC, where);
        return;
    }
    auto lock = lockIn(made);
    // Zero means no waiting: the folder is new, so a lock that cannot be had at once is treated as
    // an error and the folder is removed again.
    if (!lock->tryLock(0)) {
        m_error = PrivateTempFolder::writeError(
            lock->error() == QLockFile::PermissionError ? EACCES : ENOSPC, made);
        QDir(made).removeRecursively();
        return;
    }
    m_qtLock = std::move(lock);
    m_path = made;
}

OwnedTempFolder::~OwnedTempFolder()
{
    if (m_path.isEmpty())
        return;
    // unlock() deletes the lock file, so the removal does not meet it still open. A sweep coming
    // in between finds no lock file and skips the folder.
    m_qtLock->unlock();
    QDir(m_path).removeRecursively();
}

void removeDeadOwnersFolders(const QString &prefix, const QString &parent)
{
    QString error;
    const QString where = parentFolder(parent, error);
    if (where.isEmpty())
        return;
    const QDir dir(where);
    for (const QString &name :
         dir.entryList({prefix + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        const QString folder = dir.filePath(name);
        // Must come before tryLock(), which would create the missing file and so take the lock of
        // a folder that its owner is just making.
        if (!QFileInfo::exists(QDir(folder).filePath(OwnedTempFolder::lockFileName())))
            continue;
        auto lock = lockIn(folder);
        if (!lock->tryLock(0))
            continue;
        // Released before the removal for the same reason as in the destructor: the lock file must
        // not be open when the folder is deleted.
        lock->unlock();
        QDir(folder).removeRecursively();
    }
}

#endif

} // namespace rt
