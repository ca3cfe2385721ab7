#include "platform/rt/OwnedTempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace rt {

namespace {

constexpr qint64 minimumFree = 64 * 1024; // less than this is a full disk for a lock file

std::unique_ptr<QLockFile> lockIn(const QString &folder)
{
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(OwnedTempFolder::lockFileName()));
    // Only a gone process's lock is stale: a live run's holds however long it lasts.
    lock->setStaleLockTime(0);
    return lock;
}

// Why the folder's mark could not be written, as the user can act on it.
QString lockError(const QLockFile &lock, const QString &folder)
{
    const QString where = QDir::toNativeSeparators(folder);
    if (lock.error() == QLockFile::PermissionError)
        return QStringLiteral("Sem permissão para gravar em %1").arg(where);
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.bytesAvailable() < minimumFree)
        return QStringLiteral("Disco ou pasta temporária cheio (%1)").arg(where);
    return QStringLiteral("Não foi possível gravar em %1").arg(where);
}

} // namespace

QString OwnedTempFolder::lockFileName()
{
    return QStringLiteral("dono.lock");
}

OwnedTempFolder::OwnedTempFolder(const QString &templatePath) : m_folder(templatePath)
{
    if (!m_folder.isValid()) {
        m_error = m_folder.errorString();
        return;
    }
    auto lock = lockIn(m_folder.path());
    if (!lock->tryLock(0)) {
        // Unmarked, a sweep of another run could not tell it from a dead one's.
        m_error = lockError(*lock, m_folder.path());
        m_folder.remove();
        return;
    }
    m_lock = std::move(lock);
}

OwnedTempFolder::~OwnedTempFolder()
{
    if (m_lock)
        m_lock->unlock(); // before the folder goes, so the lock file goes with it
}

void removeDeadOwnersFolders(const QString &parent, const QString &prefix)
{
    const QDir dir(parent);
    const QStringList names =
        dir.entryList({prefix + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &name : names) {
        const QString folder = dir.filePath(name);
        if (!QFileInfo::exists(QDir(folder).filePath(OwnedTempFolder::lockFileName())))
            continue;
        auto lock = lockIn(folder);
        if (!lock->tryLock(0))
            continue; // its owner lives (or another sweep has it now)
        lock->unlock();
        QDir(folder).removeRecursively();
    }
}

} // namespace rt
