/*
 * Serves parsed INI files from a cache keyed by path and rewrites them through an edit callback.
 * read() compares the file's present stamp with the cached one and parses again when they differ,
 * while update() parses from disk, edits a copy and drops the cached entry. m_mutex guards only
 * m_cache and is not held during disk work; the lock file orders writers, and read() does not take
 * it.
 */
#include "platform/rt/IniFileStore.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutexLocker>
#include <QSaveFile>

namespace rt {

namespace {

// Time stamps closer to now than this may hide a change made in the same tick.
constexpr qint64 kUnsettledMs = 2000;
constexpr int kLockWaitMs = 5000;

} // namespace

IniFileStore &IniFileStore::instance()
{
    static IniFileStore store;
    return store;
}

std::optional<IniFileStore::Stamp> IniFileStore::stampOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    return Stamp{info.size(), info.lastModified(),
                 info.fileTime(QFileDevice::FileMetadataChangeTime)};
}

std::shared_ptr<const IniDocument> IniFileStore::parseFile(const QString &path, bool *readable)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *readable = !file.exists();
        return nullptr;
    }
    *readable = true;
    return std::make_shared<const IniDocument>(IniDocument::fromBytes(file.readAll()));
}

std::shared_ptr<const IniDocument> IniFileStore::read(const QString &path)
{
    // Taken before the parse: if the file changes in between, the entry carries the older stamp
    // and the next read() finds a mismatch.
    const std::optional<Stamp> stamp = stampOf(path);
    {
        QMutexLocker locker(&m_mutex);
        if (!stamp) {
            m_cache.remove(path);
            return nullptr;
        }
        const auto it = m_cache.constFind(path);
        if (it != m_cache.cend() && it->stamp == *stamp)
            return it->doc;
    }

    bool readable = false;
    std::shared_ptr<const IniDocument> doc = parseFile(path, &readable);
    // A file changed 1500 ms ago fails the 2000 ms test and is not cached. A stamp in the future
    // gives a negative age and fails too.
    const bool settled = stamp->modified.msecsTo(QDateTime::currentDateTimeUtc()) > kUnsettledMs &&
                         stamp->changed.msecsTo(QDateTime::currentDateTimeUtc()) > kUnsettledMs;
    QMutexLocker locker(&m_mutex);
    if (doc && settled)
        m_cache.insert(path, Cached{*stamp, doc});
    else
        m_cache.remove(path);
    return doc;
}

bool IniFileStore::update(const QString &path, const std::function<bool(IniDocument &)> &edit)
{
    // Held until update() returns, so that no other update() changes the file between the parse
    // and the commit.
    QLockFile lock(path + QLatin1String(".lock"));
    if (!lock.tryLock(kLockWaitMs))
        return false;

    bool readable = false;
    const std::shared_ptr<const IniDocument> current = parseFile(path, &readable);
    if (!readable)
        return false; // never replace a file whose contents we could not see
    IniDocument doc = current ? *current : IniDocument();
    if (!edit(doc))
        return true;
    const std::optional<QByteArray> bytes = doc.toBytes();
    if (!bytes)
        return false;

    QSaveFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(*bytes) == bytes->size() && file.commit();
    QMutexLocker locker(&m_mutex);
    m_cache.remove(path);
    return written;
}

} // namespace rt
