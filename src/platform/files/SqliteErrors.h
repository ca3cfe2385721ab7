#pragma once

#include <QString>

struct sqlite3;

// The one place where SQLite results become the runtime's error codes.
namespace files {

void setErrorFile(const QString &file);
void setErrorKey(const QString &key);
void restoreError(int code, const QString &text, const QString &fileCode, const QString &fileText,
                  const QString &file, const QString &key);

// Maps a SQLite result (extended code) to the runtime's code.
int runtimeCodeFor(int sqliteResult);
// Sets the context's error state from a failed SQLite call; returns false.
bool failFromSqlite(int sqliteResult, sqlite3 *db, const QString &file = {});

} // namespace files
