#pragma once

#include "data/conversion/LayoutFile.h"
#include "data/conversion/RecordTranslation.h"
#include "data/opening/FileErrorState.h"

#include <QString>

namespace data {

// Copies a file stored in an older layout into a new table of the current layout,
// one transaction per batch, then puts the copy in the file's place and keeps the
// old table under its backup name ("<N>$001" for layout 1). Nothing stays open
// between batches but the two files, so the caller may let other windows run between
// them. Any failure leaves the old table exactly as it was and removes the copy.
class LayoutCopy
{
public:
    static constexpr int batchSize = 1000;

    LayoutCopy(LayoutFile &older, int olderNumber, LayoutFile &current, const QString &name);
    ~LayoutCopy();
    LayoutCopy(const LayoutCopy &) = delete;
    LayoutCopy &operator=(const LayoutCopy &) = delete;

    enum class Progress
    {
        More,
        Done,
        Failed
    };

    bool begin(); // opens the old table, creates and opens the copy
    Progress copyBatch();
    bool install(); // the old table to its backup name and the copy to the file's name
    void abandon(); // after a failure: closes both and removes the copy

    qint64 total() const { return m_total; }
    qint64 copied() const { return m_copied; }
    QString temporaryName() const { return m_temporaryName; }
    QString backupName() const { return m_backupName; }

    // The error that stopped the copy and the file it concerns.
    const FileErrorState &error() const { return m_error; }
    const QString &errorFile() const { return m_errorFile; }

private:
    bool fail(const files::DataFile &file);

    LayoutFile &m_older;
    LayoutFile &m_current;
    QString m_name;
    QString m_temporaryName;
    QString m_backupName;
    RecordTranslation m_translation;
    qint64 m_total = 0;
    qint64 m_copied = 0;
    FileErrorState m_error;
    QString m_errorFile;
};

} // namespace data
