/*
 * Stores finished pages in order, as objects in a vector or as numbered files in one temporary
 * folder, and hands them back by index. The storage kind is fixed at construction and decides
 * which of the two lists is filled; counting, reading and sizing branch on it. The folder is made
 * when the first page is added.
 */
#include "platform/report/PageRecorder.h"

#include "platform/report/PageFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace report {

namespace {

// Shared by the making of folders and the clean-up, which finds old ones by this prefix.
const QString pagesPrefix = QStringLiteral("paginas-");

} // namespace

void PageRecorder::removeKilledRunsPages(const QString &parentFolder)
{
    rt::removeDeadOwnersFolders(pagesPrefix, parentFolder);
}

PageRecorder::PageRecorder(Storage storage, const QString &parentFolder)
    : m_storage(storage), m_parentFolder(parentFolder)
{}

PageRecorder::~PageRecorder() = default;

bool PageRecorder::addPage(Page page)
{
    if (m_storage == Storage::Memory) {
        m_pages.push_back(std::move(page));
        return true;
    }
    if (!m_folder) {
        removeKilledRunsPages(m_parentFolder);
        m_folder = std::make_unique<rt::OwnedTempFolder>(pagesPrefix, m_parentFolder);
        // Dropping the invalid folder lets the next call try again.
        if (!m_folder->isValid()) {
            m_folderError = m_folder->errorString();
            m_folder.reset();
            return false;
        }
    }
    // Numbered from the files already kept: the first is pag00001.trp, and a failed write leaves
    // its number to the next attempt.
    QString name =
        QDir(m_folder->path())
            .filePath(QStringLiteral("pag%1.trp").arg(m_files.size() + 1, 5, 10, QLatin1Char('0')));
    if (!PageFile::write(name, page, m_buffer))
        return false;
    m_files << name;
    return true;
}

int PageRecorder::pageCount() const
{
    return int(m_storage == Storage::Memory ? m_pages.size() : size_t(m_files.size()));
}

std::optional<Page> PageRecorder::page(int index) const
{
    if (index < 0 || index >= pageCount())
        return std::nullopt;
    if (m_storage == Storage::Memory)
        return m_pages[size_t(index)];
    return PageFile::read(m_files[index]);
}

QStringList PageRecorder::pageFiles() const
{
    return m_files;
}

qint64 PageRecorder::pageSize(int index) const
{
    if (index < 0 || index >= pageCount())
        return 0;
    if (m_storage == Storage::TemporaryFiles) {
        QFileInfo info(m_files[index]);
        return info.exists() ? info.size() : 0;
    }
    return PageFile::encode(m_pages[size_t(index)], m_buffer).size();
}

void PageRecorder::clear()
{
    // The folder stays, so numbering starts again in it.
    m_pages.clear();
    for (const QString &file : std::as_const(m_files))
        QFile::remove(file);
    m_files.clear();
}

} // namespace report
