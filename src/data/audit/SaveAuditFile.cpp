/*
 * Turns a record image into one audit entry, in the order open, number, fill, add, release.
 * SaveAuditFile puts the opening and the release around SaveFileRecord, which repeats numbering,
 * filling and adding until an add succeeds or the failure is final. The steps share Audit's record
 * buffer and the files layer's error state, so a failure is reported before any further file call
 * can change that state.
 */
#include "data/audit/SaveAuditFile.h"

#include "data/audit/AuditCompression.h"
#include "data/audit/AuditIdentity.h"
#include "data/audit/AuditSearchKey.h"
#include "data/audit/AuditStop.h"
#include "data/audit/AutonumAudit.h"
#include "data/audit/OpenAuditFile.h"
#include "data/files/Audit.h"
#include "platform/files/FileErrors.h"
#include "platform/rt/Context.h"
#include "platform/rt/DayDate.h"

#include <vector>

namespace data {

namespace {

// The record's MEMO fields in declaration order (BLOBs are not audited).
std::vector<int> memoIndexes(const files::RecordBase &record)
{
    std::vector<int> memos;
    const auto &declared = record.layout().memos;
    for (int m = 0; m < int(declared.size()); ++m)
        if (!declared[m].blob)
            memos.push_back(m);
    return memos;
}

files::BlobField &memoSlot(AuditRecord &aud, int slot)
{
    files::BlobField *memoFields[auditMemoSlots] = {
        &aud.MEMOFIELD1, &aud.MEMOFIELD2, &aud.MEMOFIELD3, &aud.MEMOFIELD4, &aud.MEMOFIELD5};
    return *memoFields[slot];
}

// The entry in the Audit buffer, around the number AutonumAudit put there.
bool buildEntry(const files::RecordBase &record, QStringView operation, QStringView label)
{
    auto &aud = Audit.rec();
    const int number = aud.INTERNALNUMBER;
    aud.clear();
    aud.INTERNALNUMBER = number;

    const auto stored =
        compressAuditImage(QByteArrayView(record.data(), record.size()), auditRecordLimit);
    if (!stored)
        return false;
    aud.STOREDRECORD = *stored;
    aud.COMPRESSIONFLAG = 1;
    aud.OPERATION = operation;

    const rt::DayAndTime now = rt::now();
    aud.DATE = now.day;
    aud.TIME = now.time;
    aud.USER = AuditIdentity::user();
    aud.FILENAME = label;
    aud.STATION = AuditIdentity::station();
    aud.PROCEDURENAME = rt::Context::current().lastProcedure();
    aud.SEARCHKEY = AuditSearchKey(QByteArrayView(record.data(), record.size()), label);

    const auto memos = memoIndexes(record);
    // Without memos the slots stay as clear() left them, which spares five compressions.
    if (memos.empty())
        return true;
    for (int slot = 0; slot < auditMemoSlots; ++slot) {
        // With at least one memo all five slots are filled: two memos leave slots 3 to 5 as packed
        // blanks, and a sixth memo is not stored. The cut by left() keeps the padding length below
        // from going negative.
        QByteArray text =
            slot < int(memos.size()) ? record.memo(memos[slot]).left(auditMemoSize) : QByteArray();
        text.append(auditMemoSize - text.size(), ' ');
        const auto packed = compressAuditImage(text, auditMemoSize);
        if (!packed)
            return false;
        memoSlot(aud, slot) = *packed;
    }
    return true;
}

bool retryable()
{
    const int code = files::errorCode();
    return code == files::DuplicateKey || code == files::RecordLocked ||
           (code == files::FileSystemError && files::fileErrorCode() == u"23000");
}

QString failureText()
{
    QString error = files::error();
    while (error.endsWith(u' '))
        error.chop(1);
    return QStringLiteral("#1 SaveAuditFile SaveFileRecord ADD: (%1) %2 (%3) %4")
        .arg(files::errorCode())
        .arg(error, files::fileErrorCode(), files::fileError());
}

} // namespace

bool ReportAuditFailure()
{
    AuditStop::report(failureText());
    return false;
}

// Builds the entry and adds it; a number someone else took meanwhile is taken again.
bool SaveFileRecord(const files::RecordBase &record, QStringView operation, QStringView label)
{
    AuditNumbering numbering;
    // The numbering outlives the attempts so that AutonumAudit notices a repeat: when 42 fails and
    // the highest number still reads 41, the next attempt uses 43.
    for (int attempt = 1;; ++attempt) {
        const int number = AutonumAudit(numbering);
        // Not tried again, because a new number would not change the image that failed to
        // compress.
        if (!buildEntry(record, operation, label)) {
            files::setError(files::DriverError,
                            QStringLiteral("Falha ao compactar a imagem de auditoria"));
            break;
        }
        if (Audit.add()) {
            // Only after a successful add; otherwise the next numbering would build on an entry
            // that does not exist.
            AuditEntryAdded(number);
            return true;
        }
        if (!retryable() || attempt >= auditSaveAttempts)
            break;
    }
    return ReportAuditFailure();
}

bool SaveAuditFile(const files::RecordBase &record, QStringView operation, QStringView label)
{
    // A failed open took no count, so this path has none to give back.
    if (!OpenAuditFile())
        return ReportAuditFailure();
    const bool saved = SaveFileRecord(record, operation, label);
    ReleaseAuditFile();
    return saved;
}

bool SaveAuditInsert(const files::RecordBase &record, QStringView label)
{
    return SaveAuditFile(record, u"IN", label);
}

} // namespace data
