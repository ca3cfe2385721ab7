#pragma once

#include "platform/report/Page.h"
#include "platform/rt/OwnedTempFolder.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace report {

// The pages a report has recorded, in page order: kept in memory, or written each
// to a temporary page file that the preview can list and size. Indexes are 0-based.
class PageRecorder
{
public:
    enum class Storage
    {
        Memory,
        TemporaryFiles
    };

    // Temporary files go to a fresh folder under `parentFolder` (this account's own
    // temporary folder when empty), removed with the recorder.
    explicit PageRecorder(Storage storage = Storage::Memory, const QString &parentFolder = {});
    ~PageRecorder();
    PageRecorder(const PageRecorder &) = delete;
    PageRecorder &operator=(const PageRecorder &) = delete;

    Storage storage() const { return m_storage; }

    // Adds a finished page. False when its page file could not be written (full disk).
    bool addPage(Page page);
    int pageCount() const;
    bool isEmpty() const { return pageCount() == 0; }

    // The page; nullopt when its file can no longer be read.
    std::optional<Page> page(int index) const;
    // The page file of each page (empty in memory).
    QStringList pageFiles() const;
    // Size of a page in bytes: its file's size, or the size its file would have.
    qint64 pageSize(int index) const;
    // Drops every page (and its file).
    void clear();
    // Why the pages' folder could not be made (empty when it was, or was not needed).
    QString folderError() const { return m_folderError; }

    // Removes the page folders in `parentFolder` (this account's own temporary folder when
    // empty) that runs killed before their end left; never a live process's.
    static void removeKilledRunsPages(const QString &parentFolder = {});

private:
    Storage m_storage;
    QString m_parentFolder;
    QString m_folderError;
    std::unique_ptr<rt::OwnedTempFolder> m_folder; // a killed run's goes at the next
    std::vector<Page> m_pages;
    QStringList m_files;
    // The bytes of the page being written, reused from page to page.
    mutable QByteArray m_buffer;
};

} // namespace report
