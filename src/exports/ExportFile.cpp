/*
 * Writes an export to a temporary file beside the target and renames it into place at the end, so
 * the target keeps its old content until commit succeeds. create takes a lock and opens the
 * temporary file, writeLine appends to it, and commit or discard ends the export and frees the
 * lock. The error code and text kept by fail describe what went wrong.
 */
#include "exports/ExportFile.h"

#include "platform/files/Cp1252.h"
#include "platform/files/FileErrors.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <filesystem>
#include <system_error>

namespace exports {

namespace {

// One hook is shared by all ExportFile objects in the process; an empty function means no
// simulated failure.
std::function<bool()> &writeFault()
{
    static std::function<bool()> fault;
    return fault;
}

QString lockName(const QString &path)
{
    return path + QStringLiteral(".lck");
}

QString temporaryName(const QString &path)
{
    const QFileInfo info(path);
    // Staying in the target's directory keeps the final rename within one file system. For
    // dados.txt and the random number 42 the name is .dados.txt.0000002a.tmp.
    return info.dir().filePath(
        QStringLiteral(".%1.%2.tmp")
            .arg(info.fileName())
            .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
}

} // namespace

void ExportFile::setWriteFault(std::function<bool()> fault)
{
    writeFault() = std::move(fault);
}

ExportFile::~ExportFile()
{
    // An export destroyed before commit leaves no temporary file or lock behind.
    discard();
}

void ExportFile::fail(int code, const QString &detail)
{
    m_errorCode = code;
    m_errorText = files::errorText(code);
    if (!detail.isEmpty())
        m_errorText += QStringLiteral(" (") + detail + QLatin1Char(')');
}

ExportFile::Failure ExportFile::create(const QString &path)
{
    // An export still open on this object is dropped first, while m_file and m_lock still belong
    // to it.
    discard();
    m_path = path;
    m_errorCode = 0;
    m_errorText.clear();
    const QFileInfo target(path);
    // Tested before the lock, which is itself a file in this directory and could not be created
    // without it.
    if (!target.absoluteDir().exists()) {
        fail(files::PathNotFound);
        return Failure::Create;
    }
    if (target.isDir()) {
        fail(files::AccessDenied);
        return Failure::Create;
    }
    m_lock = std::make_unique<QLockFile>(lockName(path));
    m_lock->setStaleLockTime(0); // a lock outlives no export: only a dead writer's is stale
    // A timeout of 0 means no waiting. LockFailedError says that another holder has the lock, and
    // other errors mean that the lock file could not be made.
    if (!m_lock->tryLock(0)) {
        fail(m_lock->error() == QLockFile::LockFailedError ? files::FileLocked
                                                           : files::AccessDenied);
        m_lock.reset();
        return Failure::Create;
    }
    // Needs its own test, because on Unix a rename is governed by the directory's permissions and
    // would replace a read-only target.
    if (target.exists() && !target.isWritable()) {
        fail(files::AccessDenied);
        release();
        return Failure::Open;
    }
    m_file = std::make_unique<QFile>(temporaryName(path));
    // NewOnly refuses an existing name, so another writer's temporary file is not overwritten.
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        fail(files::AccessDenied, m_file->errorString());
        m_file.reset();
        release();
        return Failure::Create;
    }
    return Failure::None;
}

bool ExportFile::writeLine(const QString &line)
{
    return writeLine(files::cp1252::encode(line));
}

bool ExportFile::writeLine(const QByteArray &line)
{
    if (!m_file) {
        fail(files::FileNotOpen);
        return false;
    }
    // Remembers where the line starts: if it begins at byte 1000 and fails halfway, the file is
    // cut back to 1000 and holds whole lines only.
    const qint64 before = m_file->pos();
    // The first call tests that a hook is set, since calling an empty std::function throws.
    const bool faulted = writeFault() && writeFault()();
    if (faulted || m_file->write(line) != line.size() || m_file->write("\r\n", 2) != 2) {
        // The error text is taken before unsetError clears it.
        fail(files::FileSystemError,
             faulted ? QStringLiteral("falha de gravação simulada") : m_file->errorString());
        m_file->unsetError();
        m_file->resize(before);
        m_file->seek(before);
        return false;
    }
    return true;
}

bool ExportFile::commit()
{
    if (!m_file) {
        fail(files::FileNotOpen);
        return false;
    }
    // Name, flush result and error text are collected before the file is closed and its object
    // destroyed. QFile buffers writes, so a failure may show up only in this flush.
    const QString written = m_file->fileName();
    const bool flushed = m_file->flush();
    const QString flushError = m_file->errorString();
    m_file->close();
    m_file.reset();
    if (!flushed) {
        fail(files::FileSystemError, flushError);
        QFile::remove(written);
        release();
        return false;
    }
    std::error_code error;
    // Replaces an existing target, which QFile::rename would refuse to do.
    std::filesystem::rename(std::filesystem::path(written.toStdU16String()),
                            std::filesystem::path(m_path.toStdU16String()), error);
    if (error) {
        fail(files::AccessDenied, QString::fromStdString(error.message()));
        QFile::remove(written);
        release();
        return false;
    }
    // The lock is held until the rename is done, so no other export using it can start on this
    // target in between.
    release();
    return true;
}

void ExportFile::discard()
{
    if (m_file) {
        // The name is saved because reset destroys the object, and the file is closed before
        // removal because some systems refuse to delete an open one.
        const QString written = m_file->fileName();
        m_file->close();
        m_file.reset();
        QFile::remove(written);
    }
    release();
}

void ExportFile::release()
{
    // There may be no lock, after a failed create or an earlier release; the call then does
    // nothing.
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
}

} // namespace exports
