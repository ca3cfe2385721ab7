/*
 * Reads and appends lines of a Windows-1252 text file, converting to and from QString at the edge.
 * create() or open() has to come before add() and next(), which otherwise fail with FileNotOpen.
 * These four return false on failure and leave the reason in the shared error state, which success
 * clears.
 */
#include "AsciiFile.h"

#include "Cp1252.h"
#include "FileErrors.h"

#include <QFileInfo>

namespace files {

AsciiFile::AsciiFile(QString path) : m_path(std::move(path)) {}

AsciiFile::~AsciiFile() = default;

namespace {
bool failWith(const QFile &file)
{
    // Checks the folder first, since a missing folder also means a missing file and would
    // otherwise be reported as FileNotFound.
    if (!QFileInfo(QFileInfo(file.fileName()).absolutePath()).isDir())
        setError(PathNotFound);
    else if (!QFileInfo::exists(file.fileName()))
        setError(FileNotFound);
    else
        setFileError(AccessDenied, QString::number(int(file.error())), file.errorString());
    return false;
}
} // namespace

bool AsciiFile::create()
{
    m_file = std::make_unique<QFile>(m_path);
    if (!m_file->open(QIODevice::ReadWrite | QIODevice::Truncate))
        return failWith(*m_file);
    clearError();
    return true;
}

bool AsciiFile::open()
{
    m_file = std::make_unique<QFile>(m_path);
    if (!m_file->open(QIODevice::ReadWrite))
        return failWith(*m_file);
    clearError();
    return true;
}

void AsciiFile::close()
{
    m_file.reset();
}

bool AsciiFile::add(const QString &line)
{
    if (!m_file) {
        setError(FileNotOpen);
        return false;
    }
    // Reading and writing share one position, so after an add next() continues from the end of the
    // file.
    m_file->seek(m_file->size());
    const QByteArray bytes = cp1252::encode(line) + "\r\n";
    if (m_file->write(bytes) != bytes.size()) {
        setFileError(FileSystemError, QString::number(int(m_file->error())), m_file->errorString());
        return false;
    }
    clearError();
    return true;
}

bool AsciiFile::next(QString &line)
{
    if (!m_file) {
        setError(FileNotOpen);
        return false;
    }
    if (m_file->atEnd()) {
        setError(RecordNotAvailable);
        return false;
    }
    // A blank line gives an empty string and true; only false with RecordNotAvailable marks the
    // end.
    QByteArray bytes = m_file->readLine();
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    line = cp1252::decode(bytes.constData(), int(bytes.size()));
    clearError();
    return true;
}

} // namespace files
