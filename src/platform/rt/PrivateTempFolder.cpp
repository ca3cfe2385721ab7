#include "platform/rt/PrivateTempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rt {

namespace {

constexpr qint64 minimumFree = 64 * 1024; // less than this is a full disk for a work folder

QString ownName()
{
#ifdef Q_OS_UNIX
    return QDir(QDir::tempPath()).filePath(QStringLiteral("trevolandime-%1").arg(::getuid()));
#else
    return QDir(QDir::tempPath()).filePath(QStringLiteral("trevolandime"));
#endif
}

// The account a name belongs to, the name itself when it is a link.
QString ownerOf(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat status
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("?");
    if (const passwd *account = ::getpwuid(status.st_uid))
        return QString::fromLocal8Bit(account->pw_name);
    return QString::number(status.st_uid);
#else
    return QFileInfo(path).owner();
#endif
}

QString notOwnText(const QString &folder)
{
    return QStringLiteral("A pasta temporária %1 não é só deste usuário:|é um atalho, é de "
                          "outra conta ou outras contas podem gravar nela.|O programa não a "
                          "usa e nada foi removido.")
        .arg(QDir::toNativeSeparators(folder));
}

} // namespace

QString PrivateTempFolder::writeError(int error, const QString &folder)
{
    const QString where = QDir::toNativeSeparators(folder);
    if (error == EACCES || error == EPERM || error == EROFS)
        return QStringLiteral("Sem permissão para gravar em %1").arg(where);
    const QStorageInfo storage(folder);
    const bool nearlyFull = storage.isValid() && storage.bytesAvailable() < minimumFree;
#ifdef EDQUOT
    if (error == EDQUOT)
        return QStringLiteral("Disco ou pasta temporária cheio (%1)").arg(where);
#endif
    if (error == ENOSPC || nearlyFull)
        return QStringLiteral("Disco ou pasta temporária cheio (%1)").arg(where);
    return QStringLiteral("Não foi possível gravar em %1").arg(where);
}

QString PrivateTempFolder::path(QString &error)
{
    Problem problem = Problem::None;
    return path(error, problem);
}

QString PrivateTempFolder::advice(Problem problem)
{
    switch (problem) {
    case Problem::NotOwn:
        // The folder is another account's as a rule: this one cannot remove it.
        return QStringLiteral("Aponte TMPDIR para outra pasta, ou peça ao usuário %1, dono da "
                              "pasta %2, que a remova,")
            .arg(ownerOf(ownName()), QDir::toNativeSeparators(ownName()));
    case Problem::Unwritable:
        return QStringLiteral("Libere espaço em %1, ou aponte TMPDIR para outra pasta,")
            .arg(QDir::toNativeSeparators(QDir::tempPath()));
    case Problem::None:
        break;
    }
    return {};
}

#ifdef Q_OS_UNIX

QString PrivateTempFolder::path(QString &error, Problem &problem)
{
    problem = Problem::Unwritable;
    const QString folder = ownName();
    const QByteArray native = QFile::encodeName(folder);
    const bool made = ::mkdir(native.constData(), 0700) == 0;
    if (!made && errno != EEXIST) {
        error = writeError(errno, QDir::tempPath());
        return {};
    }
    // Looked at through a descriptor of the name itself, never of what a link names.
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Refused its own name (EACCES): another account made it first.
        const bool notOwn = errno == ELOOP || errno == ENOTDIR || errno == EACCES;
        error = notOwn ? notOwnText(folder) : writeError(errno, QDir::tempPath());
        if (notOwn)
            problem = Problem::NotOwn;
        return {};
    }
    struct stat status
    {
    };
    bool own = ::fstat(fd, &status) == 0 && status.st_uid == ::getuid();
    if (own && made)
        own = ::fchmod(fd, 0700) == 0; // whatever the mask took away or added
    else if (own)
        own = (status.st_mode & 07777) == 0700;
    ::close(fd);
    if (!own) {
        error = notOwnText(folder);
        problem = Problem::NotOwn;
        return {};
    }
    problem = Problem::None;
    return folder;
}

#else

// The temporary folder of another system is the account's own already.
QString PrivateTempFolder::path(QString &error, Problem &problem)
{
    const QString folder = ownName();
    if (!QDir().mkpath(folder)) {
        error = writeError(EACCES, QDir::tempPath());
        problem = Problem::Unwritable;
        return {};
    }
    problem = Problem::None;
    return folder;
}

#endif

} // namespace rt
