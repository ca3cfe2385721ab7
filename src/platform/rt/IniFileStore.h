#pragma once

#include "platform/rt/IniDocument.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace rt {

// Reads and rewrites INI files for the whole process. A parsed file is kept while
// its size and times on disk stay the same, so a change written by another process
// is seen at the next read; a file changed within the last seconds is always read
// again, since its time stamp may not yet tell a second change from the first.
class IniFileStore
{
public:
    static IniFileStore &instance();

    // The parsed file, or nullptr when it is missing or cannot be read.
    std::shared_ptr<const IniDocument> read(const QString &path);

    // Reads the file (empty when missing), lets `edit` change it and, when `edit`
    // reports a change, writes it back atomically (temporary file, then rename).
    // Writers of one file, in this process or another, take turns through a lock
    // file beside it. False when the file exists but cannot be read, when its lock
    // stays taken, or when the new text cannot be encoded or written.
    bool update(const QString &path, const std::function<bool(IniDocument &)> &edit);

private:
    struct Stamp
    {
        qint64 size = -1;
        QDateTime modified;
        QDateTime changed;
        bool operator==(const Stamp &) const = default;
    };
    struct Cached
    {
        Stamp stamp;
        std::shared_ptr<const IniDocument> doc;
    };

    IniFileStore() = default;
    static std::optional<Stamp> stampOf(const QString &path);
    static std::shared_ptr<const IniDocument> parseFile(const QString &path, bool *readable);

    QMutex m_mutex;
    QHash<QString, Cached> m_cache;
};

} // namespace rt
