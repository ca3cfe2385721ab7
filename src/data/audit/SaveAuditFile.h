#pragma once

#include "platform/files/RecordBase.h"

#include <QStringView>

namespace data {

// Sizes of the stored images: the record's stream at most 4000 bytes, each memo
// padded with blanks to 8000 characters before it is compressed.
constexpr int auditRecordLimit = 4000;
constexpr int auditMemoSize = 8000;
constexpr int auditMemoSlots = 5;
constexpr int auditSaveAttempts = 50;

// Adds one entry to this context's Audit for `record` (an image and memos of an
// audited file): the compressed record, the memos when the file has any, the
// operation ("IN", "LE" or "AL"), the label, the search key, today, now, the user,
// the station and the innermost named procedure of the context.
//
// A number taken by another station first is taken again, up to 50 attempts. When the
// entry cannot be added, the failure is reported once (AuditStop) and false returned
// with the error state of the failing add; the caller's write must then fail, so that
// no change goes unaudited.
bool SaveAuditFile(const files::RecordBase &record, QStringView operation, QStringView label);
bool SaveAuditInsert(const files::RecordBase &record, QStringView label); // "IN"
// SaveAuditFile's parts, for a caller adding several entries after one OpenAuditFile:
// the entry itself (reporting its own failure), and the report of a failed open,
// always false.
bool SaveFileRecord(const files::RecordBase &record, QStringView operation, QStringView label);
bool ReportAuditFailure();

} // namespace data
