#pragma once

#include <QByteArray>
#include <QString>

namespace files {

// The runtime's DOS driver as plain file I/O: a file is a run of bytes and a record
// is the next `recordSize` bytes (an NF-e file is read whole as one record).
class DosFile
{
public:
    // Reads the whole file; nullopt-like: sets the error state (2, 5, 90) and returns
    // an empty array on failure (check files::errorCode()).
    static QByteArray readAll(const QString &path, qint64 maxBytes = -1);
    static bool writeAll(const QString &path, const QByteArray &bytes);
    // Record `index` (0-based) of `recordSize` bytes; the last one may be shorter.
    static QByteArray readRecord(const QString &path, qint64 index, int recordSize);
};

} // namespace files
