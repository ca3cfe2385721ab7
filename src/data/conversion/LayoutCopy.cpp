/*
 * Copies the records of one table into a new one under a temporary name, translating them on the
 * way, and then swaps the names. The order is begin(), copyBatch() for as long as it returns More,
 * then install(); abandon() ends a failed attempt. Both LayoutFile objects belong to the caller
 * and must outlive this one, which renames, opens and closes them.
 */
#include "LayoutCopy.h"

#include "data/conversion/DerivedFileName.h"

#include "platform/files/FileErrors.h"
#include "platform/files/Transaction.h"

namespace data {

namespace {
constexpr int lockTimeoutSeconds = 1;
}

// The layout number is padded to three digits: layout 2 of "X.DAT" is kept as "X$002.DAT".
LayoutCopy::LayoutCopy(LayoutFile &older, int olderNumber, LayoutFile &current, const QString &name)
    : m_older(older), m_current(current), m_name(name),
      m_temporaryName(derivedFileName(name, QStringLiteral("tmp"))),
      m_backupName(
          derivedFileName(name, QStringLiteral("%1").arg(olderNumber, 3, 10, QChar(u'0')))),
      m_translation(older.layout(), current.layout())
{}

// Closes the tables of a copy dropped halfway but leaves the temporary one in place; abandon() or
// the next begin() removes it.
LayoutCopy::~LayoutCopy()
{
    if (files::inTransaction())
        files::rollback();
    m_older.close();
    m_current.close();
}

// Keeps the error at once, before the clean-up calls can replace it, and returns false so that
// callers can return it directly.
bool LayoutCopy::fail(const files::DataFile &file)
{
    m_error = FileErrorState::current();
    m_errorFile = file.name();
    return false;
}

bool LayoutCopy::begin()
{
    m_older.setName(m_name);
    if (!m_older.open(files::ReadOnlyDenyWrite))
        return fail(m_older);
    m_current.setName(m_temporaryName);
    files::DataFile::removeByName(m_temporaryName); // a leftover of an earlier attempt
    if (!m_current.create() || !m_current.open(files::ReadWriteExclusive))
        return fail(m_current);
    m_total = m_older.records();
    // Sets the reading position once; the batches then go on from one another.
    m_older.setRecordOrder();
    return true;
}

LayoutCopy::Progress LayoutCopy::copyBatch()
{
    files::Transaction transaction({&m_current}, lockTimeoutSeconds);
    if (!transaction.active()) {
        fail(m_current);
        return Progress::Failed;
    }
    bool end = false;
    for (int n = 0; n < batchSize; ++n) {
        // With 2500 records the third call copies 500 and returns Done. With 2000 the third call
        // copies none and returns Done, as an empty table does at the first call.
        if (!m_older.next()) {
            if (files::errorCode() != files::RecordNotAvailable) {
                fail(m_older);
                return Progress::Failed;
            }
            end = true;
            break;
        }
        m_translation.apply(m_older.record(), m_current.record());
        if (!m_current.add()) {
            fail(m_current);
            return Progress::Failed;
        }
        ++m_copied;
    }
    if (!transaction.commit()) {
        fail(m_current);
        return Progress::Failed;
    }
    return end ? Progress::Done : Progress::More;
}

bool LayoutCopy::install()
{
    m_older.close();
    m_current.close();
    // One transaction, so that the file is never missing: either both names change or
    // neither does.
    files::Transaction transaction({&m_older, &m_current}, lockTimeoutSeconds);
    if (!transaction.active())
        return fail(m_older);
    // A backup of the same name from an earlier conversion is replaced; having none is no error.
    if (!files::DataFile::removeByName(m_backupName) && files::errorCode() != files::FileNotFound)
        return fail(m_older);
    // The old table has to give up the name before the copy can take it.
    if (!m_older.renameFile(m_backupName))
        return fail(m_older);
    if (!m_current.renameFile(m_name))
        return fail(m_current);
    if (!transaction.commit())
        return fail(m_current);
    // Done after the commit, so that later opens through these objects reach the tables under
    // their new names.
    m_older.setName(m_backupName);
    m_current.setName(m_name);
    return true;
}

void LayoutCopy::abandon()
{
    if (files::inTransaction())
        files::rollback();
    m_older.close();
    m_current.close();
    m_current.setName(m_temporaryName);
    files::DataFile::removeByName(m_temporaryName);
}

} // namespace data
