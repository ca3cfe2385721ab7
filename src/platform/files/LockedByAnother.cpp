#include "LockedByAnother.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace files {

#ifdef Q_OS_UNIX

bool lockedByAnother(const QString &database)
{
    // SQLite's lock bytes: pending, reserved and the shared range, 512 bytes at 1 GiB.
    constexpr off_t lockBytes = 0x40000000;
    constexpr off_t lockRange = 512;
    const int fd = ::open(QFile::encodeName(database).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock probe
    {
    };
    probe.l_type = F_WRLCK; // conflicts with every lock of another process
    probe.l_whence = SEEK_SET;
    probe.l_start = lockBytes;
    probe.l_len = lockRange;
    const bool held = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

#else

bool lockedByAnother(const QString &)
{
    return false;
}

#endif

} // namespace files
