#include "SqliteErrors.h"

#include "FileErrors.h"

#include "platform/rt/SystemRefusal.h"

#include <QDir>
#include <QFileInfo>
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

// A write needs its journal beside the database: a folder this account may read but not
// write lets the database open and refuses every write.
QString folderRefusesJournal(const QString &database)
{
    const QFileInfo file(database);
    return QStringLiteral("Somente leitura: a pasta %1 só deixa ler; o sistema não deixa "
                          "criar nela o diário de gravação %2-journal, sem o qual nada é "
                          "gravado em %3. Peça ao administrador que dê a este usuário o "
                          "direito de gravar na pasta")
        .arg(QDir::toNativeSeparators(file.absolutePath()), file.fileName(),
             QDir::toNativeSeparators(file.absoluteFilePath()));
}

// A journal left by another account's write that ended half way (its program killed): the
// database cannot be read until the write is undone, which needs the journal.
QString refusedJournal(const QString &database)
{
    const QString owner = rt::refusedJournalOwner(database);
    if (owner.isEmpty())
        return {};
    // Short: the file warnings keep 150 characters of a cause.
    return QStringLiteral("gravação inacabada no diário %1-journal, do usuário %2: %2 deve "
                          "abrir o programa uma vez")
        .arg(QDir::toNativeSeparators(database), owner);
}

// The cause in words with the file the system refused; empty where SQLite's own
// cause is the whole story (a missing file, a busy lock).
QString refusalText(int rc, int systemError, const QString &database)
{
    const int primary = rc & 0xFF;
    if (database.isEmpty() ||
        (primary != SQLITE_CANTOPEN && primary != SQLITE_READONLY && primary != SQLITE_PERM))
        return {};
    if (rc == SQLITE_READONLY_DIRECTORY)
        return folderRefusesJournal(database);
    // SQLite gives no system error for a folder in the file's place.
    if (primary == SQLITE_CANTOPEN && QFileInfo(database).isDir())
        return rt::refusalText(EISDIR, database);
    if (primary == SQLITE_CANTOPEN || rc == SQLITE_READONLY_ROLLBACK)
        if (QString journal = refusedJournal(database); !journal.isEmpty())
            return journal;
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
    // The warnings give a driver's error by its own text: the cause in words takes its place.
    if (!refused.isEmpty())
        restoreError(code, refused, QString::number(rc),
                     code == FileSystemError || code == DriverError ? refused : text, errorFile(),
                     {});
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

bool failToCreate(int systemError, const QString &database)
{
    const QFileInfo file(database);
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    const QString cause =
        systemError == EACCES || systemError == EPERM
            ? QStringLiteral("Somente leitura: a pasta %1 só deixa ler; o sistema não deixa criar "
                             "nela o arquivo %2. Peça ao administrador que dê a este usuário o "
                             "direito de gravar na pasta")
                  .arg(folder, file.fileName())
            : rt::refusalText(systemError, file.absolutePath());
    const int code = runtimeCodeFor(SQLITE_CANTOPEN, systemError);
    setFileError(code, QString::number(SQLITE_CANTOPEN),
                 QString::fromUtf8(sqlite3_errstr(SQLITE_CANTOPEN)));
    restoreError(code, cause, QString::number(SQLITE_CANTOPEN),
                 QString::fromUtf8(sqlite3_errstr(SQLITE_CANTOPEN)), errorFile(), {});
    return false;
}

bool failToOpen(int systemError, const QString &database, const QString &file)
{
    return fail(SQLITE_CANTOPEN, systemError, QString::fromUtf8(sqlite3_errstr(SQLITE_CANTOPEN)),
                file, database);
}

bool refusesOnlyWriting(const ErrorSnapshot &error)
{
    bool isNumber = false;
    const int rc = error.fileCode.toInt(&isNumber);
    return isNumber && (rc & 0xFF) == SQLITE_READONLY;
}

} // namespace files
