#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

namespace audit {

class MemoQueue;

// Appends to this context's InspectQueue one row per field (and memo) of the audited
// file `label`, in the file's row order: the label, the entry's value and, for an
// "AL" entry whose value differs from the earlier image, the earlier value in red.
// Memo texts come from entry 1 of `memos` (entry 2 for the earlier image). Any other
// label adds nothing. A row that cannot be added is reported by STOP.
QCoro::Task<> InspectRecord(QString label, const MemoQueue &memos, QString operation,
                            QByteArray image, QByteArray earlier);

} // namespace audit
