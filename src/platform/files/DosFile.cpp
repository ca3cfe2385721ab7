/*
 * Reads and writes plain files whole, or reads one fixed-size record, and reports the outcome
 * through the context's error state. Each call opens its own file object, so no position carries
 * over between calls.
 */
#include "DosFile.h"

#include "FileErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace files {

namespace {
bool failOpen(const QFile &file)
{
    // A missing file gives error 2 when its folder exists and 3 when it does not; a file that
    // exists but won't open gives 5.
    if (!QFileInfo::exists(file.fileName()))
        setError(QFileInfo(QFileInfo(file.fileName()).absolutePath()).isDir() ? FileNotFound
                                                                              : PathNotFound);
    else
        setFileError(AccessDenied, QString::number(int(file.error())), file.errorString());
    return false;
}
} // namespace

QByteArray DosFile::readAll(const QString &path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        failOpen(file);
        return {};
    }
    QByteArray bytes = maxBytes >= 0 ? file.read(maxBytes) : file.readAll();
    if (file.error() != QFile::NoError) {
        setFileError(FileSystemError, QString::number(int(file.error())), file.errorString());
        return {};
    }
    clearError();
    return bytes;
}

bool DosFile::writeAll(const QString &path, const QByteArray &bytes)
{
    // Written beside and renamed over: a full disk never leaves half a file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failOpen(QFile(path));
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        setFileError(FileSystemError, QString::number(int(file.error())), file.errorString());
        return false;
    }
    clearError();
    return true;
}

QByteArray DosFile::readRecord(const QString &path, qint64 index, int recordSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        failOpen(file);
        return {};
    }
    // In a 250-byte file with 100-byte records, index 2 starts at 200 and returns 50 bytes, while
    // index 3 starts at 300 and gives error 33.
    if (!file.seek(index * recordSize) || file.atEnd()) {
        setError(RecordNotAvailable);
        return {};
    }
    QByteArray bytes = file.read(recordSize);
    clearError();
    return bytes;
}

} // namespace files
