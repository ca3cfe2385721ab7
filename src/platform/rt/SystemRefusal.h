#pragma once

#include <QString>

// What the system answers when a file or folder is asked for, told in the program's words.
// The system's error decides the words: a missing path is not found, anything else is a
// refusal named with the file or folder the system refused.
namespace rt {

// The cause in words, naming `path` ("Acesso negado pelo sistema a /srv/dados"); empty
// for 0.
QString refusalText(int systemError, const QString &path);

// Why an existing file cannot be read: the system's error, 0 when it can be read or is
// not there at all.
int readRefusal(const QString &path);

// Why this account may not make or replace files in an existing folder: the system's error,
// 0 when it may or when the folder is not there.
int writeRefusal(const QString &folder);

// The account that owns `database`'s rollback journal when one of an unfinished write is
// there and this account may not write it (read it or not): only its owner can undo that
// write. Empty otherwise.
QString refusedJournalOwner(const QString &database);

// A folder as the system lets this account reach it.
struct FolderCheck
{
    enum Outcome
    {
        Folder,  // there, and it can be entered
        Missing, // not found: a level of the path is not there
        Refused, // there (or hidden behind a level that cannot be passed) and refused
    };
    Outcome outcome = Missing;
    int systemError = 0; // why, when refused
    QString refused;     // the folder the system refused: the path or a folder above it

    QString cause() const { return refusalText(systemError, refused); }
};
FolderCheck checkFolder(const QString &path);

} // namespace rt
