#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace rt {

// A temporary folder that says whose it is: its owner holds the system's lock on a file in
// it while the object lives, and the system lets the lock go when the owner's process
// ends, however it ends. So the next run of that kind sweeps a killed run's folder
// (`removeDeadOwnersFolders`), while a live run's folder stays, also one whose process is
// stopped for a while or whose process id a later process took.
class OwnedTempFolder
{
public:
    // A fresh folder named `prefix` and six more characters inside `parent`; an empty
    // `parent`: this account's own temporary folder (PrivateTempFolder).
    explicit OwnedTempFolder(const QString &prefix, const QString &parent = {});
    ~OwnedTempFolder(); // the folder goes, by descriptor
    OwnedTempFolder(const OwnedTempFolder &) = delete;
    OwnedTempFolder &operator=(const OwnedTempFolder &) = delete;

    // False when the folder or its lock could not be made (a full disk, a temporary folder
    // another account took): nothing is left then, and errorString() says why.
    bool isValid() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    QString errorString() const { return m_error; }

    static QString lockFileName();

private:
    QString m_path;
    QString m_error;
    int m_lock = -1;                     // the open lock file, locked
    std::unique_ptr<QLockFile> m_qtLock; // where the system has no such lock
};

// Removes the folders in `parent` (empty: this account's own temporary folder) whose
// names start with `prefix` and whose owner is gone (its lock held by no process). A
// folder without a lock file is left alone: it may be one being made right now. Links,
// and what is not this account's, are never followed nor removed.
void removeDeadOwnersFolders(const QString &prefix, const QString &parent = {});

} // namespace rt
