/*
 * Keeps accounts outside a file's owner and group away from it, by setting the process umask and
 * by changing the modes of single paths. One atomic mirrors the mask: setMask() updates it, and
 * the folder and file helpers read it because chmod, unlike file creation, ignores the umask.
 * Outside Unix the mode steps do nothing or give fixed answers.
 */
#include "platform/rt/FileModes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace rt {

namespace {

constexpr int othersMask = 07;

#ifdef Q_OS_UNIX
std::atomic<int> knownMask{-1};

int currentMask()
{
    int mask = knownMask.load();
    if (mask < 0) {
        // umask() can be read only by replacing it, so the first call sets 0 and puts the old
        // value straight back.
        mask = int(::umask(0));
        ::umask(mode_t(mask));
        knownMask = mask;
    }
    return mask;
}

bool changeMode(const QString &path, int mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0;
}

int modeOf(const QString &path)
{
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}
#endif

} // namespace

int FileModes::restrictNewFiles()
{
#ifdef Q_OS_UNIX
    // The group shares the data: only other accounts are masked.
    const int previous = currentMask();
    setMask(othersMask);
    return previous;
#else
    return 0;
#endif
}

void FileModes::setMask(int mask)
{
#ifdef Q_OS_UNIX
    ::umask(mode_t(mask));
    knownMask = mask;
#else
    Q_UNUSED(mask);
#endif
}

bool FileModes::makeSharedFolder(const QString &path)
{
    if (!QDir().mkdir(path))
        return false;
#ifdef Q_OS_UNIX
    // With mask 007 this gives 02770; with 027 it gives 02750.
    changeMode(path, 02770 & ~currentMask());
#endif
    return true;
}

void FileModes::shareNewFile(const QString &path)
{
#ifdef Q_OS_UNIX
    changeMode(path, 0666 & ~currentMask());
#else
    Q_UNUSED(path);
#endif
}

bool FileModes::readableByOthers(const QString &path)
{
#ifdef Q_OS_UNIX
    const int mode = modeOf(path);
    return mode >= 0 && (mode & othersMask) != 0;
#else
    Q_UNUSED(path);
    return false;
#endif
}

bool FileModes::protectSecretFile(const QString &path)
{
#ifdef Q_OS_UNIX
    const int mode = modeOf(path);
    if (mode < 0 || (mode & othersMask) == 0)
        return true;
    // Only the last octal digit is cleared, so 0644 becomes 0640; the mode is then read again to
    // confirm it.
    return changeMode(path, mode & ~othersMask) && !readableByOthers(path);
#else
    Q_UNUSED(path);
    return true;
#endif
}

} // namespace rt
