#pragma once

#include "platform/files/ErrorSnapshot.h"

#include <QString>

struct sqlite3;

// The one place where SQLite results become the runtime's error codes.
namespace files {

void setErrorFile(const QString &file);
void setErrorKey(const QString &key);
void restoreError(int code, const QString &text, const QString &fileCode, const QString &fileText,
                  const QString &file, const QString &key);

// Maps a SQLite result (extended code) to the runtime's code; for a file SQLite could not
// open, by the system's own error (sqlite3_system_errno): refused, read-only, full or
// missing.
int runtimeCodeFor(int sqliteResult, int systemError = 0);
// Sets the context's error state from a failed SQLite call; returns false. A database
// the system refused or keeps read-only is named in the text (`database`, else the one
// `db` has open).
bool failFromSqlite(int sqliteResult, sqlite3 *db, const QString &file = {},
                    const QString &database = {});
// A new database its folder will not take (the system's error for the folder): named with
// the folder, never as a missing file.
bool failToCreate(int systemError, const QString &database);
// The same for a database the system would not let be opened, by its error number.
bool failToOpen(int systemError, const QString &database, const QString &file = {});

// Whether the failure kept in `error` refused only writing (a read-only file or folder):
// what was there could be read.
bool refusesOnlyWriting(const ErrorSnapshot &error);

} // namespace files
