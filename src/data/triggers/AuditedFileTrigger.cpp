#include "data/triggers/AuditedFileTrigger.h"

#include "data/audit/AuditSearchKey.h"
#include "data/audit/OpenAuditFile.h"
#include "data/audit/SaveAuditFile.h"
#include "data/files/Audit.h"
#include "platform/files/FileErrors.h"
#include "platform/files/Peek.h"

namespace data {

namespace {
QByteArrayView imageOf(const files::RecordBase &record)
{
    return QByteArrayView(record.data(), record.size());
}
} // namespace

AuditedFileTrigger::AuditedFileTrigger(QString label) : m_label(std::move(label))
{
    // The engine makes the trigger before the context's first read or write of the
    // file, outside that write's transaction: the right moment to create a missing
    // Audit. The operation under way must not see this open's outcome.
    const bool wasClear = files::errorCode() == files::NoError;
    OpenAuditFile();
    if (wasClear)
        files::clearError();
}

bool AuditedFileTrigger::afterInsert(files::DataFile &, const files::RecordBase &record)
{
    return SaveAuditInsert(record, m_label);
}

bool AuditedFileTrigger::readingEntryDue(const files::RecordBase &stored,
                                         const files::RecordBase &record)
{
    const QString key = AuditSearchKey(imageOf(record), m_label);
    // The latest entry of this file under the record's key.
    auto &aud = Audit.rec();
    aud.INTERNALNUMBER.clear(1);
    aud.FILENAME = m_label;
    aud.SEARCHKEY = key;
    // Its key and operation alone: the entries' images and memos are not read.
    if (!files::peekPrevious(Audit, aud.BYSEARCHKEY,
                             {&aud.FILENAME, &aud.SEARCHKEY, &aud.OPERATION}) ||
        !(aud.FILENAME == m_label) || !(aud.SEARCHKEY == key))
        return true;
    return AuditSearchKey(imageOf(stored), m_label) != key && !(aud.OPERATION == u"IN");
}

bool AuditedFileTrigger::afterUpdate(files::DataFile &, const files::RecordBase &stored,
                                     const files::RecordBase &record)
{
    if (!OpenAuditFile()) // once for both entries
        return ReportAuditFailure();
    // The "LE" entry is the row as stored before this update, memos included.
    const bool saved =
        (!readingEntryDue(stored, record) || SaveFileRecord(stored, u"LE", m_label)) &&
        SaveFileRecord(record, u"AL", m_label);
    ReleaseAuditFile();
    return saved;
}

} // namespace data
