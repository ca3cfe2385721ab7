#pragma once

#include <QLockFile>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace rt {

// A temporary folder that says whose it is: a lock file inside it, held while the object
// lives. A process killed before it could remove its folder leaves the lock behind with
// nobody holding it, so the next run of that kind sweeps the folder
// (`removeDeadOwnersFolders`); a live process's folder, of this machine or of another
// sharing the temporary folder, always stays.
class OwnedTempFolder
{
public:
    // `templatePath` as QTemporaryDir takes it ("/tmp/estoque-trabalho-XXXXXX").
    explicit OwnedTempFolder(const QString &templatePath);
    ~OwnedTempFolder();
    OwnedTempFolder(const OwnedTempFolder &) = delete;
    OwnedTempFolder &operator=(const OwnedTempFolder &) = delete;

    // False when the folder or its lock could not be made (a full disk): nothing is left.
    bool isValid() const { return m_lock != nullptr; }
    QString path() const { return m_folder.path(); }
    QString errorString() const { return m_error; }

    static QString lockFileName();

private:
    QTemporaryDir m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QString m_error;
};

// Removes the folders in `parent` whose names start with `prefix` and whose owner is gone
// (its lock held by no live process). A folder without a lock is left alone: it may be
// one that is being made right now.
void removeDeadOwnersFolders(const QString &parent, const QString &prefix);

} // namespace rt
