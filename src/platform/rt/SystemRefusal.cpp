/*
 * Turns the system's error numbers into Portuguese sentences for the user, and finds out
 * beforehand whether a path would be refused. The probes return an error number, 0 meaning no
 * refusal, which refusalText() can put into words; checkFolder() also names the path the refusal
 * belongs to. On Unix they ask the system directly and keep its errno. Elsewhere they go through
 * Qt and settle for a few errno values. A missing path is not a refusal to the probes.
 */
#include "platform/rt/SystemRefusal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rt {

QString refusalText(int systemError, const QString &path)
{
    const QString where = QDir::toNativeSeparators(path);
    switch (systemError) {
    case 0:
        return {};
    case EACCES:
    case EPERM:
        return QStringLiteral("Acesso negado pelo sistema a %1").arg(where);
    case EROFS:
        return QStringLiteral("Somente leitura: o sistema não deixa gravar em %1").arg(where);
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("Disco cheio: %1 não pode ser aberto").arg(where);
    case EBUSY:
    case ETXTBSY:
    case EAGAIN:
        return QStringLiteral("%1 travado por outro programa").arg(where);
    case ENOENT:
        return QStringLiteral("Caminho não encontrado: %1").arg(where);
    case ENOTDIR:
        return QStringLiteral("%1 não é uma pasta").arg(where);
    case EISDIR:
        return QStringLiteral("%1 é uma pasta, e não um arquivo").arg(where);
    case ELOOP:
        return QStringLiteral("%1 passa por atalhos demais (um atalho que aponta para si mesmo?)")
            .arg(where);
    case ENAMETOOLONG:
        return QStringLiteral("O nome %1 é longo demais para o sistema").arg(where);
    case EIO:
        return QStringLiteral("Erro do disco ao ler ou gravar %1").arg(where);
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Arquivos abertos demais: o sistema não abriu %1").arg(where);
    default:
        return QStringLiteral("O sistema não abriu %1 (erro %2 do sistema)")
            .arg(where)
            .arg(systemError);
    }
}

// Gives the owner of a database's rollback journal when this account cannot write it and it may
// still hold an unfinished write; empty otherwise. A missing or zero-length journal has nothing to
// roll back.
QString refusedJournalOwner(const QString &database)
{
    const QString journal = database + QLatin1String("-journal");
    const QFileInfo info(journal);
    if (!info.isFile() || info.size() == 0 || info.isWritable())
        return {};
    // One this account can read is unfinished only when its header is there: a zeroed one
    // is a finished write's, and is simply passed over.
    QFile file(journal);
    // When the journal cannot even be opened, its header stays unknown and the owner is still
    // reported.
    if (file.open(QIODevice::ReadOnly) && file.read(1) == QByteArray(1, '\0'))
        return {};
    return info.owner().isEmpty() ? QString::number(info.ownerId()) : info.owner();
}

#ifdef Q_OS_UNIX

namespace {

int statError(const QString &path, struct stat &status)
{
    if (::stat(QFile::encodeName(path).constData(), &status) == 0)
        return 0;
    // A failure must not come back as 0, which callers take for success.
    return errno == 0 ? ENOENT : errno;
}

bool notFound(int error)
{
    return error == ENOENT || error == ENOTDIR;
}

} // namespace

int readRefusal(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return 0;
    }
    const int error = errno;
    return error == ENOENT ? 0 : error;
}

int writeRefusal(const QString &folder)
{
    // Making or removing an entry in a folder takes both write and search permission.
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0)
        return 0;
    const int error = errno;
    return error == ENOENT ? 0 : error;
}

// An empty or missing path gives the default FolderCheck; an existing one is either Folder or
// Refused with an errno and the path to blame.
FolderCheck checkFolder(const QString &path)
{
    if (path.isEmpty())
        return {};
    struct stat status
    {
    };
    const int error = statError(path, status);
    if (error == 0) {
        if (!S_ISDIR(status.st_mode))
            return {FolderCheck::Refused, ENOTDIR, path};
        if (::access(QFile::encodeName(path).constData(), X_OK) != 0)
            return {FolderCheck::Refused, errno, path};
        return {FolderCheck::Folder, 0, {}};
    }
    if (notFound(error))
        return {};
    // Which folder on the way the system would not let this account pass: the last one
    // that could be looked at.
    const QString whole = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    // With /a/b closed to this account and path /a/b/c, looking at /a and /a/b succeeds, /a/b/c
    // gives EACCES, and /a/b is reported: search permission is missing on the parent, not on the
    // name looked up.
    QString passed = QStringLiteral("/");
    for (const QString &level : whole.split(u'/', Qt::SkipEmptyParts)) {
        const QString next = passed == QLatin1String("/") ? passed + level : passed + u'/' + level;
        const int refusal = statError(next, status);
        if (refusal == EACCES || refusal == EPERM)
            return {FolderCheck::Refused, refusal, passed};
        if (notFound(refusal))
            return {};
        // Other errors, such as a link loop, belong to the level itself, so next is named instead
        // of passed.
        if (refusal != 0)
            return {FolderCheck::Refused, refusal, next};
        passed = next;
    }
    // Each level could be looked at this time, so the error of the first look stands for the whole
    // path.
    return {FolderCheck::Refused, error, path};
}

#else

int writeRefusal(const QString &folder)
{
    const QFileInfo info(folder);
    return info.isDir() && !info.isWritable() ? EACCES : 0;
}

int readRefusal(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) || !file.exists())
        return 0;
    // Qt gives no errno here, so any failure other than permissions becomes EIO.
    return file.error() == QFileDevice::PermissionsError ? EACCES : EIO;
}

FolderCheck checkFolder(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return {};
    if (!info.isDir())
        return {FolderCheck::Refused, ENOTDIR, path};
    return {FolderCheck::Folder, 0, {}};
}

#endif

} // namespace rt
