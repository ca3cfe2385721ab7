#include "SqliteErrors.h"

#include "FileErrors.h"

#include "platform/rt/SystemRefusal.h"

#include <QDir>
#include <cerrno>
#include <sqlite3.h>

namespace files {

namespace {

// Why the system refused a file that SQLite could not open: a missing file is only one
// of the reasons, and the others must never send the caller off to create it.
int codeForRefusal(int systemError)
{
    switch (systemError) {
    case 0: // SQLite did not ask the system
    case ENOENT:
        return FileNotFound;
    case ENOTDIR:
        return PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return AccessDenied;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return DiskFull;
    case EBUSY:
    case ETXTBSY:
    case EAGAIN:
        return FileLocked;
    default:
        return FileSystemError;
    }
}

bool isReadOnly(int rc, int systemError)
{
    return (rc & 0xFF) == SQLITE_READONLY || systemError == EROFS;
}

// The cause in words with the file the system refused; empty where SQLite's own
// cause is the whole story (a missing file, a busy lock).
QString refusalText(int rc, int systemError, const QString &database)
{
    const int primary = rc & 0xFF;
    if (database.isEmpty() ||
        (primary != SQLITE_CANTOPEN && primary != SQLITE_READONLY && primary != SQLITE_PERM))
        return {};
    if (isReadOnly(rc, systemError))
        return rt::refusalText(EROFS, database);
    switch (runtimeCodeFor(rc, systemError)) {
    case AccessDenied:
        return rt::refusalText(EACCES, database);
    case PathNotFound:
        return QStringLiteral("Caminho não encontrado: %1").arg(QDir::toNativeSeparators(database));
    case DiskFull:
    case FileLocked:
    case FileSystemError:
        return rt::refusalText(systemError, database);
    default:
        return {};
    }
}

} // namespace

int runtimeCodeFor(int rc, int systemError)
{
    switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return NoError;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return FileLocked;
    case SQLITE_CONSTRAINT:
        return (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY) ? DuplicateKey
                                                                                      : DriverError;
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
        return AccessDenied;
    case SQLITE_CANTOPEN:
        return codeForRefusal(systemError);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return InvalidDataFile;
    case SQLITE_FULL:
        return DiskFull;
    case SQLITE_IOERR:
    case SQLITE_NOLFS:
    case SQLITE_PROTOCOL:
        return FileSystemError;
    default:
        return DriverError;
    }
}

namespace {

bool fail(int rc, int systemError, const QString &text, const QString &file, QString database)
{
    const int code = runtimeCodeFor(rc, systemError);
    setFileError(code, QString::number(rc), text);
    const QString refused = refusalText(rc, systemError, database);
    if (!refused.isEmpty())
        restoreError(code, refused, QString::number(rc), text, errorFile(), {});
    if (!file.isEmpty())
        setErrorFile(file);
    return false;
}

} // namespace

bool failFromSqlite(int rc, sqlite3 *db, const QString &file, const QString &database)
{
    const QString text =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    QString where = database;
    if (where.isEmpty() && db)
        if (const char *name = sqlite3_db_filename(db, "main"))
            where = QString::fromUtf8(name);
    return fail(rc, db ? sqlite3_system_errno(db) : 0, text, file, where);
}

bool failToOpen(int systemError, const QString &database, const QString &file)
{
    return fail(SQLITE_CANTOPEN, systemError, QString::fromUtf8(sqlite3_errstr(SQLITE_CANTOPEN)),
                file, database);
}

} // namespace files
