#include "SqliteErrors.h"

#include "FileErrors.h"

#include <sqlite3.h>

namespace files {

int runtimeCodeFor(int rc)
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
        return FileNotFound;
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

bool failFromSqlite(int rc, sqlite3 *db, const QString &file)
{
    const QString text =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    setFileError(runtimeCodeFor(rc), QString::number(rc), text);
    if (!file.isEmpty())
        setErrorFile(file);
    return false;
}

} // namespace files
